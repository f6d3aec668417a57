// POSITION: the framework's opaque place in a collection, used to walk it. Null means the
// walk is over.
#pragma once

struct QzPositionTag {};
typedef QzPositionTag* POSITION;
