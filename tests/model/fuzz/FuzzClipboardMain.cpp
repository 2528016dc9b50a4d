/*
 * Hands each fuzzer input to FuzzOneClipboard and always returns zero.
 */
#include "ClipboardFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    FuzzOneClipboard(pData, nSize);
    return 0;
}
