#include "TextBuffer.h"

char textBuffer[kTextBufferSize];

KALVO_EXPORT("TextBuffer") char* TextBuffer() {
    return textBuffer;
}

KALVO_EXPORT("TextBufferSize") std::size_t TextBufferSize() {
    return kTextBufferSize;
}
