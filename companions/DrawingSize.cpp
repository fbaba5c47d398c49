/*
 * Works out how many entities a text drawing makes once its block inserts are laid out, and
 * refuses one that makes too many. parse sorts the entities into named blocks and the drawing's
 * own list, keeping just the block name and the number of copies of each insert. Counter then
 * multiplies its way through nested inserts without laying anything out, and stops at one above
 * its limit so that deep nesting cannot overflow. checkDrawingSize uses the same counter a second
 * time to name the largest insert in its message.
 */
#include "DrawingSize.h"

#include "DrawingLines.h"

#include "CompanionMain.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace quarn::companions {

namespace {

std::string trim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole text must be a number: "12x" gives the fallback, as do empty text and a number out of
// range, for which stoll throws.
long long wholeOr(const std::string &text, long long fallback)
{
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        return used == text.size() ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

struct Insert
{
    // Stays empty when the insert names no block; it then counts like an unknown one.
    std::string block;
    std::int64_t copies = 1; // rows x columns
};

// One entity of a section: a plain one, or an insert.
struct Entity
{
    bool insert = false;
    Insert what;
};

struct Drawing
{
    std::map<std::string, std::vector<Entity>> blocks;
    std::vector<Entity> entities;
};

// Multiplies without overflow; a result above cap comes back as cap + 1, meaning "too many".
std::int64_t saturatedProduct(std::int64_t a, std::int64_t b, std::int64_t cap)
{
    if (a <= 0 || b <= 0)
        return 0;
    // Dividing first avoids the product itself: with cap 100, a 30 and b 4, 100 / 4 is 25, 30 is
    // more, and the result is 101.
    if (a > cap / b)
        return cap + 1;
    return std::min<std::int64_t>(a * b, cap + 1);
}

Drawing parse(const std::string &bytes)
{
    Drawing drawing;
    DrawingLines lines(bytes);
    const auto nextLine = [&lines](std::string &line) {
        if (!lines.next(line))
            return false;
        line = trim(line);
        return true;
    };
    std::string section;
    bool expectSectionName = false;
    // Null wherever entities are not kept, such as in other sections or between two blocks.
    std::vector<Entity> *target = nullptr; // where the current section's entities go
    std::string blockName;
    // True from BLOCK to the first entity in it; only there is a group 2 the block's own name.
    bool inBlockHeader = false;
    // Points into the target vector, so it is valid only until that vector grows or is cleared;
    // closeInsert resets it before either happens.
    Entity *current = nullptr;
    long long rows = 1, columns = 1;
    // Rows and columns can come in any order, so their product is taken when the insert ends.
    // Values below 1 count as 1: 70 = 3 and 71 = 2 give 6 copies, 70 = 0 alone gives 1.
    const auto closeInsert = [&] {
        if (current && current->insert)
            current->what.copies = std::max<long long>(rows, 1) * std::max<long long>(columns, 1);
        current = nullptr;
    };
    std::vector<Entity> blockEntities;
    std::string codeLine, value;
    while (nextLine(codeLine) && nextLine(value)) {
        const long long code = wholeOr(codeLine, -1);
        if (code == 0) {
            // Must run before anything else at a group 0, as the steps below may copy, clear or
            // extend the vector current points into.
            closeInsert();
            if (value == "SECTION") {
                expectSectionName = true;
                continue;
            }
            if (value == "ENDSEC") {
                section.clear();
                target = nullptr;
                continue;
            }
            if (section == "BLOCKS") {
                if (value == "BLOCK") {
                    blockEntities.clear();
                    blockName.clear();
                    inBlockHeader = true;
                    target = &blockEntities;
                    continue;
                }
                if (value == "ENDBLK") {
                    // A block without a name cannot be inserted and is dropped; a second block of
                    // the same name replaces the first.
                    if (!blockName.empty())
                        drawing.blocks[blockName] = blockEntities;
                    target = nullptr;
                    inBlockHeader = false;
                    continue;
                }
                // From the first entity on, a group 2 belongs to that entity, such as the block
                // name of a nested insert.
                inBlockHeader = false;
            }
            if (target) {
                target->push_back(Entity{value == "INSERT", {}});
                current = &target->back();
                rows = columns = 1;
            }
            continue;
        }
        if (expectSectionName) {
            expectSectionName = false;
            if (code == 2) {
                section = value;
                if (section == "ENTITIES")
                    target = &drawing.entities;
            }
            continue;
        }
        if (inBlockHeader && code == 2) {
            blockName = value;
            continue;
        }
        if (current && current->insert) {
            if (code == 2)
                current->what.block = value;
            else if (code == 70)
                columns = wholeOr(value, 1);
            else if (code == 71)
                rows = wholeOr(value, 1);
        }
    }
    // The text may end without another group 0, and the last insert still needs its copies.
    closeInsert();
    return drawing;
}

class Counter
{
public:
    Counter(const Drawing &drawing, std::int64_t cap) : mDrawing(drawing), mCap(cap) {}

    std::int64_t count(const std::vector<Entity> &entities)
    {
        std::int64_t total = 0;
        for (const Entity &entity : entities) {
            std::int64_t one = 1;
            // An insert of an empty block still counts once per copy. Six copies of a block of
            // four entities count 24.
            if (entity.insert)
                one = saturatedProduct(entity.what.copies, std::max<std::int64_t>(1, blockSize(entity.what.block)), mCap);
            total = std::min(mCap + 1, total + one);
            // Both terms are at most mCap + 1, so the sum stays small, and going on could not
            // change the verdict.
            if (total > mCap)
                break;
        }
        return total;
    }

private:
    std::int64_t blockSize(const std::string &name)
    {
        const auto known = mSizes.find(name);
        if (known != mSizes.end())
            return known->second;
        const auto block = mDrawing.blocks.find(name);
        // An unknown block counts as 1. So does a block that is being counted already, which ends
        // the recursion when a block inserts itself directly or through others.
        if (block == mDrawing.blocks.end() || mVisiting.count(name))
            return 1;
        mVisiting.insert(name);
        const std::int64_t size = count(block->second);
        mVisiting.erase(name);
        // Each block is counted once however often it is inserted, which keeps widely shared
        // nesting fast.
        mSizes[name] = size;
        return size;
    }

    const Drawing &mDrawing;
    std::int64_t mCap;
    std::map<std::string, std::int64_t> mSizes;
    std::set<std::string> mVisiting;
};

} // namespace

// Gives the exact count up to limit, and limit + 1 for anything above it.
std::int64_t laidOutEntityCount(const std::string &bytes, std::int64_t limit)
{
    const Drawing drawing = parse(bytes);
    Counter counter(drawing, limit);
    return counter.count(drawing.entities);
}

void checkDrawingSize(const std::string &bytes)
{
    const Drawing drawing = parse(bytes);
    Counter counter(drawing, kMaxDrawingEntities);
    if (counter.count(drawing.entities) <= kMaxDrawingEntities)
        return;
    // The insert that goes furthest, to tell the user where to look.
    std::string block;
    std::int64_t most = 0;
    for (const Entity &entity : drawing.entities) {
        if (!entity.insert)
            continue;
        // Counts this insert alone; the block sizes found above are reused.
        const std::int64_t size = counter.count({entity});
        // Among equal inserts the first is named, which includes several that each pass the limit,
        // since all of those count as the limit plus one.
        if (size > most) {
            most = size;
            block = entity.what.block;
        }
    }
    throw CompanionError("the drawing's block inserts make more than " + std::to_string(kMaxDrawingEntities)
                         + " entities, too many to convert (the insert of block \"" + block + "\" makes "
                         + (most > kMaxDrawingEntities ? "more than that alone" : std::to_string(most)) + ")");
}

} // namespace quarn::companions
