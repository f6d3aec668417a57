// Every library of this project is compiled with hidden visibility; what this library offers
// to the others is marked with this.
#pragma once

#define QZOS_API __attribute__((visibility("default")))
