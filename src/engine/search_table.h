#pragma once
// The transposition table of the stronger search.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace xq {

// What a stored score says of the position: at most, at least, or exactly it.
enum TableBound : std::uint8_t { NoBound = 0, UpperBound = 1, LowerBound = 2, ExactBound = 3 };

// The transposition table, shared by the threads of one search. Each slot is
// two words written without a lock; the first holds the key mixed with the
// second, so a slot torn by two writers reads as a miss, never as a wrong hit.
class SearchTable {
  public:
    explicit SearchTable(int bits); // 2^bits slots of 16 bytes, in buckets of four
    SearchTable(const SearchTable&) = delete;
    SearchTable& operator=(const SearchTable&) = delete;

    struct Hit {
        int Move = -1; // from * 90 + to, -1 none
        int Score = 0; // relative to the node (mates not yet moved to the root)
        int Eval = 0;  // the static evaluation, or NoEval
        int Depth = -1;
        int Bound = 0;
    };
    static constexpr int NoEval = -32000;

    bool Probe(std::uint64_t key, Hit& hit) const;
    void Store(std::uint64_t key, int move, int score, int eval, int depth, int bound);
    void Clear();
    // A new think: entries of older thinks give way first.
    void NextAge() { Age = (Age + 1) & 63; }
    std::size_t SlotCount() const { return Count; }

  private:
    struct Slot {
        std::atomic<std::uint64_t> Check{0};
        std::atomic<std::uint64_t> Data{0};
    };
    // Four slots fill one cache line: a probe reads one line, and a store
    // chooses the least worth keeping of four.
    static constexpr std::size_t BucketSlots = 4;
    struct alignas(64) Bucket {
        std::array<Slot, BucketSlots> Slots;
    };
    std::unique_ptr<Bucket[]> Buckets;
    std::size_t Count = 0;
    std::size_t BucketMask = 0;
    int Age = 0;
};

// The table's size in bits of slots for a size in megabytes (rounded down to a power of two).
int TableBitsForMegabytes(int megabytes);

} // namespace xq
