#pragma once

// A function the compiler is not to inline, where the code's speed depends
// on it, in each compiler's own terms (an attribute one compiler does not
// know is a warning in another).
#if defined(_MSC_VER) && !defined(__clang__)
#define KURAVEL_NOINLINE __declspec(noinline)
#else
#define KURAVEL_NOINLINE [[gnu::noinline]]
#endif
