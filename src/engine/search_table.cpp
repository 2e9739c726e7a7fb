/*
 * Keeps search results in pairs of atomic words that threads read and write without locking. The
 * low bits of the key choose a bucket, and Probe and Store both scan its four slots, recognising a
 * position when the two words XOR back to its key. Store gives up the shallowest or oldest entry,
 * judged by the Age stamped into each slot.
 */
#include "engine/search_table.h"

#include <algorithm>
#include <bit>

namespace xq {

namespace {

// Slot data: move + 1 (16 bits), score (16), evaluation (16), depth (8),
// bound (2) and age (6).
std::uint64_t PackSlot(int move, int score, int eval, int depth, int bound, int age) {
    // The unsigned casts stop a negative value from spreading its sign bits over the fields above.
    // A score of -5 is kept as 65531, and SlotScore turns it back into -5. Move -1 is kept as 0.
    return std::uint64_t(std::uint16_t(move + 1)) | std::uint64_t(std::uint16_t(score)) << 16 |
           std::uint64_t(std::uint16_t(eval)) << 32 | std::uint64_t(std::uint8_t(depth)) << 48 |
           std::uint64_t(bound & 3) << 56 | std::uint64_t(age & 63) << 58;
}
int SlotMove(std::uint64_t d) {
    return int(std::uint16_t(d)) - 1;
}
int SlotScore(std::uint64_t d) {
    return std::int16_t(std::uint16_t(d >> 16));
}
int SlotEval(std::uint64_t d) {
    return std::int16_t(std::uint16_t(d >> 32));
}
int SlotDepth(std::uint64_t d) {
    return std::uint8_t(d >> 48);
}
int SlotBound(std::uint64_t d) {
    return int(d >> 56) & 3;
}
int SlotAge(std::uint64_t d) {
    return int(d >> 58) & 63;
}

} // namespace

int TableBitsForMegabytes(int megabytes) {
    // For 3 megabytes there are 196608 slots; their bit width is 18, so the answer is 17 bits,
    // which is 2 megabytes.
    const std::uint64_t slots = std::uint64_t(std::max(megabytes, 1)) * (1 << 20) / 16;
    return static_cast<int>(std::bit_width(slots)) - 1;
}

SearchTable::SearchTable(int bits) {
    bits = std::clamp(bits, 10, 30);
    Count = std::size_t{1} << bits;
    Buckets = std::make_unique<Bucket[]>(Count / BucketSlots);
    // The mask works because the bucket count is a power of two: 1024 slots make 256 buckets and
    // mask 255.
    BucketMask = Count / BucketSlots - 1;
}

void SearchTable::Clear() {
    for (std::size_t b = 0; b <= BucketMask; ++b)
        for (Slot& slot : Buckets[b].Slots) {
            slot.Check.store(0, std::memory_order_relaxed);
            slot.Data.store(0, std::memory_order_relaxed);
        }
}

bool SearchTable::Probe(std::uint64_t key, Hit& hit) const {
    for (const Slot& slot : Buckets[key & BucketMask].Slots) {
        const std::uint64_t data = slot.Data.load(std::memory_order_relaxed);
        const std::uint64_t check = slot.Check.load(std::memory_order_relaxed);
        // An empty slot holds two zeros and would match key 0, so its bound is tested too.
        if ((check ^ data) != key || SlotBound(data) == NoBound) continue;
        hit = {SlotMove(data), SlotScore(data), SlotEval(data), SlotDepth(data), SlotBound(data)};
        return true;
    }
    return false;
}

void SearchTable::Store(std::uint64_t key, int move, int score, int eval, int depth, int bound) {
    // The slot of this position, else the one worth least: shallow, or from an older think.
    Slot* target = nullptr;
    std::uint64_t old = 0;
    int worth = 1 << 30;
    for (Slot& slot : Buckets[key & BucketMask].Slots) {
        const std::uint64_t data = slot.Data.load(std::memory_order_relaxed);
        const std::uint64_t check = slot.Check.load(std::memory_order_relaxed);
        if ((check ^ data) == key) {
            target = &slot;
            old = data;
            worth = -1;
            break;
        }
        // Each think of age costs eight plies: depth 12 from two thinks ago is worth -4 and goes
        // before depth 3 from this one, worth 3. The mask keeps the difference right when Age
        // wraps from 63 to 0.
        const int w = SlotDepth(data) - 8 * ((Age - SlotAge(data)) & 63);
        if (w < worth) {
            worth = w;
            target = &slot;
        }
    }
    if (worth == -1) {
        // The same position: a much shallower bound of this think does not
        // replace a deeper result.
        if (SlotAge(old) == Age && bound != ExactBound && SlotDepth(old) > depth + 3) return;
        // A result without a move keeps the known one, which still helps move ordering.
        if (move < 0) move = SlotMove(old);
    }
    const std::uint64_t data = PackSlot(move, score, eval, std::clamp(depth, 0, 255), bound, Age);
    target->Data.store(data, std::memory_order_relaxed);
    target->Check.store(key ^ data, std::memory_order_relaxed);
}

} // namespace xq
