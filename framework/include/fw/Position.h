// POSITION: the framework's opaque place in a collection, used to walk it. Null means the
// walk is over.
#pragma once

// What a POSITION points to: a type of its own, so that a place is not mistaken for another
// pointer, with nothing in it to read.
struct QzPositionTag {};
// A place in a collection, as the collection's walking members hand it out and take it back.
typedef QzPositionTag* POSITION;
