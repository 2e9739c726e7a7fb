#pragma once
// The built-in books: nine ranges of record ids. Record N's text is string N
// of the store, its title string 10000 + N.
#include "game/types.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace xq {

inline constexpr i32 BookTitleBase = 10000;
inline constexpr std::size_t BookRecordLimit = 2999;

struct Book {
    std::string_view MenuItem; // "Book1" .. "Book9"
    std::string Caption;       // GBK
    i32 FirstId;
    i32 LastId;
};

// Built once, on first use.
const std::array<Book, 9>& BookTable();

// String id of the store: a record text (ASCII) for a record id, a title
// (GBK) for 10000 + a record id; at most 2999 characters. The empty text for
// an id the store does not hold.
std::string LoadBookRecord(i32 id);

// One stored record; the table is generated from resources/books at build time.
struct StoredBookRecord {
    i32 Id;
    std::string_view Record;
    std::string_view Title; // GBK
};
// Sorted by id.
std::span<const StoredBookRecord> StoredBookRecords();

} // namespace xq
