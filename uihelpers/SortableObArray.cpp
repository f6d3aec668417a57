/*
 * Defaulted construction and destruction of CSortableObArray, kept out of line.
 */
#include "QZUserSettings/SortableObArray.h"

CSortableObArray::CSortableObArray() = default;

CSortableObArray::~CSortableObArray() = default;
