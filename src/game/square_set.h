#pragma once
// Sets of points as two words, found with a few vector compares of a board
// array: a walk over the pieces that skips the empty points of the board.
#include "game/types.h"

#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xq {

struct SquareSet {
    std::uint64_t Low = 0;  // squares 0..63
    std::uint64_t High = 0; // squares 64..89

    // Calls f(square) for each square of the set, in increasing order.
    template <class F> void ForEach(F&& f) const {
        for (std::uint64_t b = Low; b != 0; b &= b - 1) f(std::countr_zero(b));
        for (std::uint64_t b = High; b != 0; b &= b - 1) f(64 + std::countr_zero(b));
    }
    SquareSet Complement() const {
        return {~Low, ~High & ((std::uint64_t{1} << (SquareCount - 64)) - 1)};
    }
};

// The squares whose entry in `cells` (a board array of kinds or colours) is `value`.
inline SquareSet SquaresWhere(const std::array<i16, SquareCount>& cells, i16 value) {
    SquareSet set;
    int s = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(value);
    for (; s + 8 <= SquareCount; s += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells.data() + s));
        const __m128i same = _mm_cmpeq_epi16(v, wanted);
        // One bit a square: the eight 16-bit results packed to bytes.
        const auto bits =
            static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(same, same)) & 0xff);
        if (s < 64)
            set.Low |= bits << s;
        else
            set.High |= bits << (s - 64);
    }
#endif
    for (; s < SquareCount; ++s)
        if (cells[s] == value) {
            if (s < 64)
                set.Low |= std::uint64_t{1} << s;
            else
                set.High |= std::uint64_t{1} << (s - 64);
        }
    return set;
}

} // namespace xq
