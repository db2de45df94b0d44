// A row of 32-bit pixels reversed, four pixels at a time where the machine has SSE2.
#pragma once

#include <QRgb>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace img {

// to[x] = from[w - 1 - x] for x in [0, w); from may be to (the row reversed in place), but
// the rows must not otherwise overlap.
inline void MirrorRow(const QRgb* from, QRgb* to, int w)
{
    int lo = 0, hi = w;  // [lo, hi) is still to be done
#if defined(__SSE2__)
    // Two blocks of four from the two ends swapped, each reversed: in place and copying alike.
    while (hi - lo >= 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + lo));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + hi - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + lo), _mm_shuffle_epi32(b, _MM_SHUFFLE(0, 1, 2, 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + hi - 4), _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 1, 2, 3)));
        lo += 4;
        hi -= 4;
    }
#endif
    for (; hi - lo >= 2; ++lo, --hi) {
        const QRgb a = from[lo], b = from[hi - 1];
        to[lo] = b;
        to[hi - 1] = a;
    }
    if (hi > lo)
        to[lo] = from[lo];
}

} // namespace img
