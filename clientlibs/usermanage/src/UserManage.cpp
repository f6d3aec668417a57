/*
 * CUserManage is built and destroyed with the compiler's default member handling.
 */
#include "QZUserManage.h"

CUserManage::CUserManage() = default;

CUserManage::~CUserManage() = default;
