#pragma once

// How many entities a text drawing becomes once its block inserts are laid
// out, counted from its text before any reader builds them.  An INSERT with
// rows and columns (a MINSERT) repeats its block rows x columns times, and a
// block may insert others: a file of a few kilobytes can stand for billions
// of entities, which the reader would try to build in memory until it ran
// out.  Such a drawing is refused at once instead.

#include <cstdint>
#include <string>

namespace quarn::companions {

// The most entities a drawing may become.
constexpr std::int64_t kMaxDrawingEntities = 2000000;

// The entity count of the drawing's ENTITIES section with every insert laid
// out (an insert of an unknown or empty block counts as one entity per
// copy; a block that inserts itself, directly or not, counts once); at most
// a little over `limit`, since counting stops there.
std::int64_t laidOutEntityCount(const std::string &bytes, std::int64_t limit = kMaxDrawingEntities);

// Throws CompanionError when the drawing becomes more than
// kMaxDrawingEntities entities, naming the insert that goes furthest.
void checkDrawingSize(const std::string &bytes);

} // namespace quarn::companions
