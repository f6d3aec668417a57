// Export macros. Every library of this project is compiled with hidden visibility; only
// what is marked here appears in its dynamic symbol table.
#pragma once

// Puts the declaration it marks in the library's dynamic symbol table.
#define QZ_VISIBLE __attribute__((visibility("default")))

// The framework stand-in's own interface.
#define QZFW_API QZ_VISIBLE

// The QZUserSettings module's interface.
#define QZ_MODULE_API QZ_VISIBLE
