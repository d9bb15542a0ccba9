// The text buffer through which the page and its modules pass texts, and how
// a module names its exports.
#pragma once

#include <cstddef>

#define KALVO_EXPORT(name) extern "C" __attribute__((export_name(name)))

inline constexpr std::size_t kTextBufferSize = 16384;

// The page writes a pasted text, a key's name or a field's text into it; the
// module writes a description or a copied text.
extern char textBuffer[kTextBufferSize];
