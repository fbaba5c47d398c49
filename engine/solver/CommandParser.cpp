/*
 * Turns the lines of a command file into a Script: the model's description in setup and the work
 * to do in actions, kept in file order. parse() strips the line ends and hands the script to a
 * Parser, whose run() reads one command at a time and lets topLevel() pick the branch for it;
 * block methods then read on to their own quit. The current line is shared state: next() replaces
 * its words, and the helpers read them by position. Bad input throws InputError, so parse()
 * returns no half-read Script.
 */
#include "solver/CommandParser.h"

#include "solver/NumberText.h"
#include "solver/RunFiles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace quarn::engine {

namespace {

// Lower case as the C locale has it, whatever locale the process runs in:
// the command language's words are ASCII.
char lowerAscii(char c)
{
    // Bytes outside A to Z pass unchanged, among them those of a multi-byte UTF-8 character.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower(std::string_view text)
{
    // The result gets its full size first, because transform writes over existing characters and
    // does not append.
    std::string result(text.size(), '\0');
    std::transform(text.begin(), text.end(), result.begin(), lowerAscii);
    return result;
}

// The words of a line, as views of it: the lines stay put while the file
// is parsed, and most words are only looked at, never kept.
void tokenize(std::string_view line, std::vector<std::string_view>& tokens)
{
    // The caller's vector is emptied and refilled, so its memory serves one line after another.
    // Only blanks and tabs part words and there is no quoting: a name with a blank in it becomes
    // two words.
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Trailing blanks leave start at the end of the line; without this test they would add an
        // empty word.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
}

// Walks over the script's lines once, front to back, and fills the same script with what they say.
// The words in mTokens are views into script.lines, so those lines must not be changed, moved or
// added to while a Parser is at work.
class Parser {
public:
    explicit Parser(Script& script) : mScript(script) {}

    void run()
    {
        // Reaching the end without stop is an error, so a file that was cut off between two
        // commands is noticed. Lines after stop are not looked at.
        bool stopped = false;
        while (next()) {
            const std::string_view key = keyword();
            if (key == "stop") {
                stopped = true;
                break;
            }
            topLevel(key);
        }
        if (!stopped)
            throw InputError("The command file ends without a stop command.");
    }

private:
    // Moves to the next line that holds a command; false at the end.
    bool next()
    {
        while (++mIndex < static_cast<int>(mScript.lines.size())) {
            const std::string& line = mScript.lines[static_cast<std::size_t>(mIndex)];
            // A comment has its star in the very first column. After leading blanks the star is an
            // ordinary first word and is looked up as a command.
            if (!line.empty() && line.front() == '*')
                continue;
            tokenize(line, mTokens);
            if (!mTokens.empty())
                return true;
        }
        return false;
    }

    // Like next(), but the block's end is an error when the file ends.
    void nextInBlock(std::string_view block)
    {
        // The error points at the line that opened the block, since there is no current line any
        // more. mBlockLine counts from 1, so beginBlock() must have run before this.
        if (!next())
            throw InputError("The command file ends inside the " + std::string(block) + " block: quit is missing.",
                             mBlockLine, mScript.lines[static_cast<std::size_t>(mBlockLine - 1)]);
    }

    // Line numbers in messages and specs count from 1, while mIndex counts from 0.
    int lineNumber() const { return mIndex + 1; }
    const std::string& lineText() const { return mScript.lines[static_cast<std::size_t>(mIndex)]; }
    // The line's first word in lower case.  The view holds until the next
    // line is read: compare it, or copy it to keep it.
    std::string_view keyword()
    {
        const std::string_view word = mTokens.front();
        // One buffer is reused for all lines to spare allocations, which is why the next call
        // overwrites the view handed out before.
        mKey.resize(word.size());
        std::transform(word.begin(), word.end(), mKey.begin(), lowerAscii);
        return mKey;
    }

    // Word `index` of the line, or nothing when the line is shorter.
    std::string text(std::size_t index) const
    {
        // A missing word reads as empty, so optional trailing words such as labels need no test at
        // the caller. word() is the variant that insists on one.
        return index < mTokens.size() ? std::string(mTokens[index]) : std::string();
    }

    [[noreturn]] void fail(const std::string& message) const
    {
        // Quotes the current line, so this may be called only after next() has returned true.
        throw InputError(message, lineNumber(), lineText());
    }

    [[noreturn]] void unsupported(const std::string& what) const
    {
        fail(what + " cannot be solved by this version of quarn1.");
    }

    double number(std::size_t index, std::string_view what) const
    {
        // Positions count the command word as 0: in "base 12" the value is word 1, while on a bare
        // data line the first value is word 0.
        if (index >= mTokens.size())
            fail("Missing number: " + std::string(what) + ".");
        const auto value = parseNumber(mTokens[index]);
        if (!value)
            fail("Bad number \"" + text(index) + "\" for " + std::string(what) + ".");
        return *value;
    }

    // A whole number that fits an int (the counts and codes of the file).
    int integer(std::size_t index, std::string_view what) const
    {
        // wholeNumber() decides, and the rest only chooses the message: 2.5 differs from its floor
        // and is a bad whole number, while 3000000000 equals its floor and is reported as too
        // large. Both fail() calls throw, so no return follows them.
        const double value = number(index, what);
        if (const auto whole = wholeNumber(value))
            return *whole;
        if (value != std::floor(value))
            fail("Bad whole number \"" + text(index) + "\" for " + std::string(what) + ".");
        fail("The number \"" + text(index) + "\" is too " + (value > 0 ? "large" : "small") + " for " + std::string(what)
             + ": it must lie between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX) + ".");
    }

    // The name of a file the run reads or writes: inside the run folder.
    std::string fileName(std::size_t index, std::string_view what) const
    {
        // The name is checked during parsing, so a bad one is reported before the script with its
        // actions is handed back.
        std::string name = word(index, what);
        if (!isRunFileName(name))
            fail(runFileNameProblem(name));
        return name;
    }

    std::string word(std::size_t index, std::string_view what) const
    {
        if (index >= mTokens.size())
            fail("Missing " + std::string(what) + ".");
        return std::string(mTokens[index]);
    }

    void expectCount(std::size_t count) const
    {
        // count includes the command word and is only an upper limit; missing words are caught by
        // number() and word(). For "time 5 x" and a count of 2, word 2 is quoted as the unexpected
        // text.
        if (mTokens.size() > count)
            fail("Unexpected text \"" + text(count) + "\" at the end of the line.");
    }

    bool isNumber(std::size_t index) const
    {
        // Tells a data line or an optional number from a word without raising an error, unlike
        // number(). A position past the end counts as no number.
        return index < mTokens.size() && parseNumber(mTokens[index]).has_value();
    }

    void markModel()
    {
        // Only the first model command sets the line, as 0 stands for none yet.
        if (mScript.setup.firstElementLine == 0)
            mScript.setup.firstElementLine = lineNumber();
    }

    void topLevel(std::string_view key)
    {
        // Commands are ignored, fill setup, or add an action. Setup is one state for the whole
        // file, while actions keep their order, so a solve and the save after it stay in sequence.
        // key is a view of mKey and changes as soon as a block method reads its next line; it must
        // not be used after such a call.
        ModelSetup& setup = mScript.setup;
        if (key == "error" || key == "message" || key == "echo") {
            std::string name = fileName(1, "log file name after " + std::string(key));
            expectCount(2);
            (key == "error" ? mScript.logs.error : key == "message" ? mScript.logs.message : mScript.logs.echo) =
                name;
        } else if (key == "yes" || key == "y" || key == "no" || key == "n" || key == "quit") {
            // Answers to the questions a file command asks, and the end of the
            // log block: nothing to do.
        } else if (key == "picture" || key == "dotmap") {
            // Screen output does not exist here.
        } else if (key == "bfname") {
            // The word is optional here: a bare line sets an empty name.
            setup.baseFileName = text(1);
        } else if (key == "modelorigin") {
            setup.originX = number(1, "the model origin x");
            setup.originY = number(2, "the model origin y");
            // The unit code may be left out and is then 2. The origin itself needs both numbers.
            setup.unitCode = mTokens.size() > 3 ? integer(3, "the unit code") : 2;
            expectCount(4);
        } else if (key == "title") {
            setup.title = text(1);
        } else if (key == "aquifer") {
            markModel();
            aquiferBlock();
        } else if (key == "layout") {
            layoutBlock();
        } else if (key == "inhomogeneity") {
            inhomogeneityBlock();
        } else if (key == "well") {
            markModel();
            wellBlock();
        } else if (key == "ppwell") {
            markModel();
            ppWellBlock();
        } else if (key == "twell") {
            markModel();
            theisWellBlock();
        } else if (key == "sinkdisk") {
            markModel();
            sinkDiscBlock();
        } else if (key == "linesink") {
            markModel();
            lineSinkBlock();
        } else if (key == "leakage") {
            leakageBlock();
        } else if (key == "load") {
            // The action keeps its line number, because the position in the file is lost once the
            // next line is read.
            mScript.actions.push_back(LoadAction{fileName(1, "solution name after load"), lineNumber()});
        } else if (key == "time") {
            mScript.actions.push_back(TimeAction{number(1, "the time"), lineNumber()});
            expectCount(2);
        } else if (key == "solve") {
            solveLine();
        } else if (key == "save") {
            mScript.actions.push_back(SaveAction{fileName(1, "solution name after save"), lineNumber()});
        } else if (key == "extract") {
            extractBlock();
        } else if (key == "grid") {
            gridBlock();
        } else if (key == "trace") {
            traceBlock();
        } else {
            fail("Unknown command \"" + text(0) + "\".");
        }
    }

    void solveLine()
    {
        // The numbers may be left out from the right: a bare solve means 1, 3, 0 and 1. The word
        // conjunctive shifts them by one place: in "solve conjunctive 5 2" at becomes 2, so word 2
        // gives 5 iterations, word 3 gives 2 outer ones, and the last two keep 0 and 1.
        SolveAction solve;
        solve.line = lineNumber();
        std::size_t at = 1;
        if (mTokens.size() > 1 && lower(mTokens[1]) == "conjunctive") {
            solve.conjunctive = true;
            at = 2;
        }
        solve.iterations = mTokens.size() > at ? integer(at, "the number of iterations") : 1;
        solve.outerIterations = mTokens.size() > at + 1 ? integer(at + 1, "the number of outer iterations") : 3;
        solve.matrixOnDisk = mTokens.size() > at + 2 ? integer(at + 2, "the matrix flag") : 0;
        solve.report = mTokens.size() > at + 3 ? integer(at + 3, "the reporting flag") : 1;
        // The limit moves with at: five words for a plain solve, six with conjunctive.
        expectCount(at + 4);
        if (solve.iterations < 1)
            fail("The number of iterations must be at least 1.");
        mScript.actions.push_back(solve);
    }

    // One line number is enough because these blocks do not nest. Each block method calls this
    // before it reads on, since the error for a missing quit looks the line up here.
    void beginBlock() { mBlockLine = lineNumber(); }

    // The MODFLOW coupling: the grid's corner (element sections), how the
    // solves treat its leakage, or a leakage check of a block of its cells.
    void leakageBlock()
    {
        // The commands of this block end in different places: origin is part of the model, solve
        // is a single setting in which a later line replaces an earlier one, and check is an
        // action that keeps its place among the solves and saves.
        beginBlock();
        for (;;) {
            nextInBlock("leakage");
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "origin") {
                markModel();
                mScript.setup.leakageOrigin = Complex(number(1, "the coupling grid's corner x"),
                                                      number(2, "the coupling grid's corner y"));
                mScript.setup.leakageLine = lineNumber();
                expectCount(3);
            } else if (key == "solve") {
                LeakageSolveSpec spec;
                spec.line = lineNumber();
                // Accepts 0 and 1 alone, so a number that slipped in from a neighbouring place,
                // such as a relaxation factor of 1.5, is reported and not taken as a yes.
                auto flag = [&](std::size_t index, const std::string& what) {
                    const int value = integer(index, what);
                    if (value != 0 && value != 1)
                        fail("The " + what + " must be 0 or 1.");
                    return value == 1;
                };
                spec.solve = flag(1, "leakage switch");
                spec.averageHeads = flag(2, "averaged-heads switch");
                spec.updateResistances = flag(3, "resistance-update switch");
                spec.subGrid = flag(4, "sub-grid switch");
                spec.relax = number(5, "the leakage relaxation factor");
                expectCount(6);
                // Written as a negation so that a NaN, for which both comparisons are false, is
                // turned down too. The value 2 itself is accepted.
                if (!(spec.relax > 0.0 && spec.relax <= 2.0))
                    fail("The leakage relaxation factor must lie above 0 and at most 2.");
                mScript.leakageSolve = spec;
            } else if (key == "check") {
                LeakageCheckAction check;
                check.line = lineNumber();
                check.row1 = integer(1, "the first row");
                check.col1 = integer(2, "the first column");
                check.row2 = integer(3, "the last row");
                check.col2 = integer(4, "the last column");
                check.resolution = integer(5, "the points per cell side");
                expectCount(6);
                // Rows and columns count from 1. Equal first and last values are accepted and give
                // a block one row or one column wide.
                if (check.row1 < 1 || check.col1 < 1 || check.row2 < check.row1 || check.col2 < check.col1)
                    fail("The leakage check needs a block of cells from its first to its last row and column.");
                if (check.resolution < 1 || check.resolution > 1000)
                    fail("The leakage check's points per cell side must lie from 1 to 1000.");
                mScript.actions.push_back(check);
            } else {
                fail("Unknown command \"" + text(0) + "\" in the leakage block.");
            }
        }
    }

    void aquiferBlock()
    {
        // Settings go straight into setup.aquifer, so a line left out keeps the value already
        // there and a repeated line overrides the earlier one. Values that can be judged alone are
        // checked on their own line.
        beginBlock();
        ModelSetup& setup = mScript.setup;
        setup.aquiferGiven = true;
        int interfaceLine = 0;
        for (;;) {
            nextInBlock("aquifer");
            const std::string_view key = keyword();
            if (key == "quit") {
                const Aquifer& a = setup.aquifer;
                // The top depends on the base and the thickness, which may follow the interface
                // line, so this check waits for quit and then quotes the interface line. A base at
                // or above the sea level passes, and hasInterface() is false for it.
                if (interfaceLine > 0 && a.top() < a.seaLevel)
                    throw InputError("The saltwater interface needs the aquifer's top at or above the sea level.",
                                     interfaceLine, mScript.lines[static_cast<std::size_t>(interfaceLine - 1)]);
                break;
            }
            if (key == "base") {
                setup.aquifer.base = number(1, "the aquifer base");
                expectCount(2);
            } else if (key == "permeability") {
                setup.aquifer.conductivity = number(1, "the hydraulic conductivity");
                expectCount(2);
                if (setup.aquifer.conductivity <= 0.0)
                    fail("The hydraulic conductivity must be above 0.");
            } else if (key == "thickness") {
                setup.aquifer.thickness = number(1, "the aquifer thickness");
                expectCount(2);
                if (setup.aquifer.thickness <= 0.0)
                    fail("The aquifer thickness must be above 0.");
            } else if (key == "porosity") {
                setup.aquifer.porosity = number(1, "the porosity");
                expectCount(2);
                if (setup.aquifer.porosity <= 0.0 || setup.aquifer.porosity > 1.0)
                    fail("The porosity must lie above 0 and at most 1.");
            } else if (key == "interface") {
                const double fresh = number(1, "the specific gravity of fresh water");
                const double salt = number(2, "the specific gravity of salt water");
                setup.aquifer.seaLevel = number(3, "the sea level");
                expectCount(4);
                if (!(fresh > 0.0) || !(salt > fresh))
                    fail("The salt water must be heavier than the fresh water, and both above 0.");
                // Specific gravities of 1.0 and 1.025 give 1.0 / 0.025 = 40: the interface lies 40
                // units below the sea level for each unit of head above it. The test before this
                // keeps the divisor above 0.
                setup.aquifer.interfaceAlpha = fresh / (salt - fresh);
                interfaceLine = lineNumber();
            } else if (key == "uniflow") {
                setup.uniformFlow = std::make_pair(number(1, "the uniform flow Qx"), number(2, "the uniform flow Qy"));
                expectCount(3);
            } else if (key == "recharge") {
                // Not written by the program's writer today: recharge over
                // the whole model, optionally with the point it divides from.
                setup.recharge = number(1, "the recharge rate");
                // The centre comes as a pair or not at all. With only its x given the line has
                // three words, and reading y fails as a missing number.
                if (mTokens.size() > 2)
                    setup.rechargeCentre = Complex(number(2, "the recharge centre x"), number(3, "the recharge centre y"));
                expectCount(mTokens.size() > 2 ? 4 : 2);
            } else if (key == "reference") {
                // The three numbers are read before the assignment takes place, so a bad one
                // throws and leaves no half-filled reference point.
                setup.reference = ModelSetup::Reference{number(1, "the reference point x"),
                                                        number(2, "the reference point y"),
                                                        number(3, "the reference head")};
                expectCount(4);
            } else {
                fail("Unknown command \"" + text(0) + "\" in the aquifer block.");
            }
        }
    }

    Window windowLine(std::size_t& elevationCount, std::optional<double>& elevation)
    {
        // The number of words decides the form. Seven words give x, y and elevation for each of
        // two corners; otherwise four plain coordinates are expected, so a line of six words fails
        // as too long. The short form leaves both output arguments as the caller set them.
        Window w;
        if (mTokens.size() == 7) {
            w.x1 = number(1, "the window's left x");
            w.y1 = number(2, "the window's bottom y");
            elevation = number(3, "the window's elevation");
            w.x2 = number(4, "the window's right x");
            w.y2 = number(5, "the window's top y");
            // The second elevation is only checked to be a number; the first one is kept.
            number(6, "the window's elevation");
            elevationCount = 2;
        } else {
            w.x1 = number(1, "the window's left x");
            w.y1 = number(2, "the window's bottom y");
            w.x2 = number(3, "the window's right x");
            w.y2 = number(4, "the window's top y");
            expectCount(5);
        }
        if (!w.valid())
            fail("The window needs its right x above its left x and its top y above its bottom y.");
        return w;
    }

    void layoutBlock()
    {
        beginBlock();
        for (;;) {
            nextInBlock("layout");
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "window") {
                // The layout has no use for an elevation, so both outputs of windowLine() are
                // dropped here. gridBlock() keeps the elevation in its action.
                std::size_t count = 0;
                std::optional<double> elevation;
                mScript.setup.window = windowLine(count, elevation);
            } else {
                fail("Unknown command \"" + text(0) + "\" in the layout block.");
            }
        }
    }

    // -9999 marks a property the polygon leaves as it is.
    std::optional<double> changed(std::size_t index, std::string_view what) const
    {
        // The marker becomes an empty optional. Comparing with == works because -9999 has an exact
        // double value: -9999 and -9999.0 both mean unchanged, while -9998 is a real value.
        const double value = number(index, what);
        return value == -9999.0 ? std::nullopt : std::optional<double>(value);
    }

    void inhomogeneityBlock()
    {
        beginBlock();
        // The vertex list that the coordinate lines extend; null means that no polygon or barrier
        // has begun. It lies inside the last element of a vector, so it must be set anew after
        // each push_back to that vector, which may move the elements.
        std::vector<PolygonVertex>* vertices = nullptr;
        for (;;) {
            nextInBlock("inhomogeneity");
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "lake") {
                markModel();
                InhomogeneitySpec spec;
                spec.line = lineNumber();
                spec.lake = true;
                spec.conductivity = number(1, "the lake's interior conductivity");
                const double recharge = number(2, "the lake's added recharge");
                const double evaporation = number(3, "the lake's evapotranspiration");
                // Extraction counts water taken out, so evaporation enters with a plus sign: an
                // evapotranspiration of 0.003 and an added recharge of 0.001 give 0.002.
                spec.extraction = evaporation - recharge;
                spec.lakeResistance = number(4, "the lake's resistance");
                // An empty stage-table name leaves only the label.
                if (mTokens.size() > 6)
                    spec.stageTable = text(5);
                // With six words the label is word 5; with seven, word 5 is the table and word 6
                // the label. With five words there is neither, and longer lines fail at the count
                // check.
                spec.label = mTokens.size() > 5 ? mTokens.back() : std::string();
                expectCount(7);
                if (!(*spec.conductivity > 0.0))
                    fail("The interior conductivity of a lake must be above 0.");
                // The spec is stored before its vertices are known. They are added to the stored
                // copy, so changes to the local spec after this would be lost.
                mScript.setup.inhomogeneities.push_back(spec);
                vertices = &mScript.setup.inhomogeneities.back().vertices;
                continue;
            }
            if (key == "transmissivity") {
                markModel();
                InhomogeneitySpec spec;
                spec.line = lineNumber();
                spec.conductivity = changed(1, "the conductivity");
                spec.base = changed(2, "the base elevation");
                spec.averageHead = changed(3, "the average head");
                spec.extraction = number(4, "the recharge");
                spec.porosity = changed(5, "the porosity");
                spec.label = text(6);
                expectCount(7);
                // An unchanged property is an empty optional and has nothing to test; reading its
                // value without asking first would be undefined behaviour.
                if (spec.conductivity && *spec.conductivity <= 0.0)
                    fail("The conductivity of an inhomogeneity must be above 0.");
                if (spec.porosity && (*spec.porosity <= 0.0 || *spec.porosity > 1.0))
                    fail("The porosity of an inhomogeneity must lie above 0 and at most 1.");
                mScript.setup.inhomogeneities.push_back(spec);
                vertices = &mScript.setup.inhomogeneities.back().vertices;
            } else if (key == "slurry") {
                markModel();
                BarrierSpec spec;
                spec.line = lineNumber();
                // The kind is matched in lower case, while the error message quotes the word as it
                // was written.
                const std::string kind = lower(word(1, "the barrier kind after slurry"));
                if (kind == "open")
                    spec.kind = BarrierSpec::Kind::Open;
                else if (kind == "closed")
                    spec.kind = BarrierSpec::Kind::Closed;
                else if (kind == "outside")
                    spec.kind = BarrierSpec::Kind::Outside;
                else if (kind == "inside")
                    spec.kind = BarrierSpec::Kind::Inside;
                else
                    fail("Unknown barrier kind \"" + text(1) + "\": open, closed, outside or inside.");
                spec.conductivity = number(2, "the wall's conductivity");
                spec.thickness = number(3, "the wall's thickness");
                spec.porosity = number(4, "the wall's porosity");
                spec.bottom = number(5, "the wall's bottom elevation");
                spec.label = text(6);
                expectCount(7);
                // Zero passes for both the conductivity and the thickness; only negative values
                // are turned down.
                if (spec.conductivity < 0.0)
                    fail("The conductivity of a barrier must not be negative.");
                if (spec.thickness < 0.0)
                    fail("The thickness of a barrier must not be negative.");
                mScript.setup.barriers.push_back(spec);
                vertices = &mScript.setup.barriers.back().vertices;
            } else if (isNumber(0)) {
                // A coordinate line belongs to the nearest heading before it, whether that began a
                // lake, another inhomogeneity or a barrier.
                if (!vertices)
                    fail("A vertex needs a transmissivity or slurry line before it.");
                PolygonVertex v;
                v.x = number(0, "the vertex x");
                v.y = number(1, "the vertex y");
                v.label = text(2);
                expectCount(3);
                vertices->push_back(v);
            } else {
                fail("Unknown command \"" + text(0) + "\" in the inhomogeneity block.");
            }
        }
    }

    // The loop of a block whose data lines follow a " discharge " or " head "
    // line: `dataLine(head)` reads each of them.
    template <class DataLine>
    void dischargeOrHeadBlock(std::string_view block, std::string_view lineName, DataLine dataLine)
    {
        beginBlock();
        // Three states are needed: no heading yet, discharge, or head. A heading holds for the
        // data lines after it until another one comes, so one block can mix both kinds. dataLine
        // reads the current words by position and must not move on to another line.
        std::optional<bool> head;
        for (;;) {
            nextInBlock(block);
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "discharge" || key == "head") {
                head = key == "head";
                expectCount(1);
                continue;
            }
            // Headings were dealt with above, so a line that does not begin with a number can only
            // be an unknown word.
            if (!isNumber(0))
                fail("Unknown command \"" + text(0) + "\" in the " + std::string(block) + " block.");
            if (!head)
                fail("A " + std::string(lineName) + " line needs discharge or head before it.");
            dataLine(*head);
        }
    }

    void wellBlock()
    {
        // The heading settles what word 2 means; the positions are the same for both kinds. A
        // radius of 0 is accepted with a given discharge, but a given head needs one above 0.
        dischargeOrHeadBlock("well", "well", [this](bool head) {
            WellSpec w;
            w.kind = head ? Well::Kind::Head : Well::Kind::Discharge;
            w.x = number(0, "the well x");
            w.y = number(1, "the well y");
            w.value = number(2, head ? "the well head" : "the well discharge");
            w.radius = number(3, "the well radius");
            w.label = text(4);
            expectCount(5);
            w.line = lineNumber();
            if (w.radius < 0.0)
                fail("The well radius must not be negative.");
            if (w.kind == Well::Kind::Head && w.radius <= 0.0)
                fail("A head-specified well needs a radius above 0.");
            mScript.setup.wells.push_back(w);
        });
    }

    // A partially penetrating well: x, y, screen top, screen bottom, the
    // discharge or head, the radius, the label.
    void ppWellBlock()
    {
        dischargeOrHeadBlock("ppwell", "well", [this](bool head) {
            // The two screen elevations push value, radius and label two places to the right of
            // where wellBlock() reads them. The radius must be above 0 for both kinds here.
            PPWellSpec w;
            w.kind = head ? Well::Kind::Head : Well::Kind::Discharge;
            w.x = number(0, "the well x");
            w.y = number(1, "the well y");
            w.top = number(2, "the screen top");
            w.bottom = number(3, "the screen bottom");
            w.value = number(4, head ? "the well head" : "the well discharge");
            w.radius = number(5, "the well radius");
            w.label = text(6);
            expectCount(7);
            w.line = lineNumber();
            if (!(w.radius > 0.0))
                fail("A partially penetrating well needs a radius above 0.");
            if (!(w.top > w.bottom))
                fail("The screen top must lie above the screen bottom.");
            mScript.setup.ppWells.push_back(w);
        });
    }

    // One line per superposed well: a cyclic well writes one per pumping
    // period and pause, all with its label.  The starting head is not used:
    // the steady field is the state the well draws down from.
    void theisWellBlock()
    {
        beginBlock();
        // Only discharge is a heading in this block, so a plain flag does where the other well
        // blocks need three states. A head line is reported as unknown.
        bool discharge = false;
        for (;;) {
            nextInBlock("twell");
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "discharge") {
                discharge = true;
                expectCount(1);
                continue;
            }
            if (!isNumber(0))
                fail("Unknown command \"" + text(0) + "\" in the twell block.");
            if (!discharge)
                fail("A transient well line needs discharge before it.");
            TheisWellSpec w;
            w.x = number(0, "the well x");
            w.y = number(1, "the well y");
            w.discharge = number(2, "the well discharge");
            w.startTime = number(3, "the start time");
            // Read for its check alone: a missing or malformed starting head is still an error
            // although the value is dropped.
            number(4, "the starting head");
            w.storage = number(5, "the storage coefficient");
            w.radius = number(6, "the well radius");
            w.label = text(7);
            expectCount(8);
            w.line = lineNumber();
            if (!(w.storage > 0.0))
                fail("A transient well needs a storage coefficient above 0.");
            if (w.radius < 0.0)
                fail("The well radius must not be negative.");
            mScript.setup.theisWells.push_back(w);
        }
    }

    // A disc is its centre and a point of its rim; a discharge-specified
    // disc's rate is per unit area and its line carries a trailing zero.
    void sinkDiscBlock()
    {
        dischargeOrHeadBlock("sinkdisk", "sink disc", [this](bool head) {
            SinkDiscSpec d;
            d.kind = head ? SinkDisc::Kind::Head : SinkDisc::Kind::Discharge;
            d.x = number(0, "the sink disc centre x");
            d.y = number(1, "the sink disc centre y");
            const double rimX = number(2, "the sink disc rim x");
            const double rimY = number(3, "the sink disc rim y");
            // The rim point serves only for its distance: a centre of (0, 0) and a rim of (3, 4)
            // make a radius of 5. A rim equal to the centre gives 0 and is refused below.
            d.radius = std::hypot(rimX - d.x, rimY - d.y);
            // The label's place depends on the kind. In "0 0 3 4 0.001 0 D1" under discharge, word
            // 4 is the rate, word 5 the zero to skip and word 6 the label. Under head nothing is
            // skipped, so the label is word 5.
            std::size_t next = 4;
            d.value = number(next++, head ? "the sink disc head" : "the sink disc recharge rate");
            if (!head && isNumber(next))
                ++next;
            d.label = text(next);
            expectCount(next + 1);
            d.line = lineNumber();
            if (!(d.radius > 0.0))
                fail("A sink disc needs a radius above 0.");
            mScript.setup.sinkDiscs.push_back(d);
        });
    }

    void lineSinkBlock()
    {
        beginBlock();
        // This block carries state from line to line: kind, bed and gallery apply to the plain
        // segments that follow, while an open stream draws bed lines and coordinate lines to
        // itself. A new heading resets bed and gallery, so a resistance given for one group does
        // not carry over to the next.
        std::optional<LineSink::Kind> kind;
        LineSink::Bed bed;
        int gallery = -1;
        StreamSpec* stream = nullptr; // the routed string being read
        for (;;) {
            nextInBlock("linesink");
            const std::string_view key = keyword();
            if (key == "quit") {
                // No later heading will check a stream that is still open at quit, so it is closed
                // here.
                closeStream(stream);
                break;
            }
            // A heading ends the stream before it. If the stream stayed open, the bed lines and
            // segments of the new group would be read into it.
            if (key == "discharge" || key == "head" || key == "drain" || key == "gallery")
                closeStream(stream);
            if (key == "discharge" || key == "head" || key == "drain") {
                kind = key == "discharge" ? LineSink::Kind::Discharge
                       : key == "head"    ? LineSink::Kind::Head
                                          : LineSink::Kind::Drain;
                bed = LineSink::Bed{};
                gallery = -1;
                expectCount(1);
            } else if (key == "gallery") {
                // Its segments share one head and pump the rate of the
                // pumping line together.
                kind = LineSink::Kind::Head;
                bed = LineSink::Bed{};
                // The index is taken before the push_back, so it names the entry about to be
                // added. That entry's discharge stays 0 unless a pumping line follows.
                gallery = static_cast<int>(mScript.setup.galleryDischarges.size());
                mScript.setup.galleryDischarges.push_back(0.0);
                expectCount(1);
            } else if (key == "pumping") {
                // A value of -1 means that the segments belong to no gallery. The other headings
                // set it back, so a pumping line after discharge, head or drain fails.
                if (gallery < 0)
                    fail("A pumping line belongs after gallery.");
                mScript.setup.galleryDischarges[static_cast<std::size_t>(gallery)] =
                    number(1, "the gallery's total discharge");
                expectCount(2);
            } else if (key == "stream") {
                // The stream before this one is checked and its pointer cleared first, because the
                // push_back may move the elements. The new pointer is taken only after it.
                closeStream(stream);
                StreamSpec spec;
                spec.routing.inflow = number(1, "the stream parameter");
                expectCount(2);
                spec.line = lineNumber();
                mScript.setup.streams.push_back(spec);
                stream = &mScript.setup.streams.back();
            } else if (key == "end" || key == "inlet" || key == "outlet" || key == "lake" || key == "levels"
                       || key == "overlandflow") {
                routingLine(key, stream);
            } else if (key == "resistance") {
                // Bed lines go to the open stream, else to the settings for plain segments. Those
                // are copied into each segment as it is read, so a bed line acts only on the
                // segments after it.
                LineSink::Bed& target = stream ? stream->bed : bed;
                target.resistance = number(1, "the resistance");
                expectCount(2);
                if (target.resistance < 0.0)
                    fail("The resistance must not be negative.");
            } else if (key == "width") {
                LineSink::Bed& target = stream ? stream->bed : bed;
                target.width = number(1, "the width");
                // The location code is optional and 0 when left out.
                target.locationCode = mTokens.size() > 2 ? integer(2, "the location code") : 0;
                expectCount(3);
                if (target.width < 0.0)
                    fail("The width must not be negative.");
            } else if (key == "depth") {
                LineSink::Bed& target = stream ? stream->bed : bed;
                target.depth = number(1, "the depth");
                expectCount(2);
                if (target.depth < 0.0)
                    fail("The depth must not be negative.");
            } else if (stream && isNumber(0)) {
                // This test has to stand before the one for plain segments: both kinds of line
                // begin with a number, and only the open stream tells them apart.
                streamVertex(stream);
            } else if (isNumber(0)) {
                // Without a heading there is no telling whether word 4 is a sink density or a
                // head.
                if (!kind)
                    fail("A line-sink segment needs discharge, head or drain before it.");
                LineSinkSpec s;
                s.kind = *kind;
                s.x1 = number(0, "the segment's start x");
                s.y1 = number(1, "the segment's start y");
                s.x2 = number(2, "the segment's end x");
                s.y2 = number(3, "the segment's end y");
                s.value = number(4, *kind == LineSink::Kind::Discharge ? "the sink density" : "the head");
                s.gallery = gallery;
                s.label = text(5);
                expectCount(6);
                s.bed = bed;
                s.line = lineNumber();
                // The comparison is exact: a segment of no length is refused, a very short one is
                // not.
                if (s.x1 == s.x2 && s.y1 == s.y2)
                    fail("A line-sink segment needs two different end points.");
                mScript.setup.lineSinks.push_back(s);
            } else {
                fail("Unknown command \"" + text(0) + "\" in the linesink block.");
            }
        }
    }

    // The routing lines that follow " stream": the role of the string and
    // its lake's table and levels.
    void routingLine(std::string_view key, StreamSpec* stream)
    {
        if (!stream)
            fail("The routing line \"" + text(0) + "\" belongs after a stream line.");
        // Routing describes the string as a whole, so it must be complete before the first vertex;
        // once there is a vertex, a routing line is refused.
        if (!stream->vertices.empty())
            fail("The routing lines of a stream come before its vertices.");
        Stream::Routing& r = stream->routing;
        if (key == "end") {
            r.end = true;
            expectCount(1);
        } else if (key == "inlet") {
            r.inlet = true;
            expectCount(1);
        } else if (key == "outlet") {
            r.outlet = true;
            // The table name is optional for an outlet as for a lake: without the word the field
            // is empty.
            r.outletTable = text(1);
            expectCount(2);
        } else if (key == "lake") {
            r.lake = true;
            r.lakeTable = text(1);
            expectCount(2);
        } else if (key == "levels") {
            r.lakeBottom = number(1, "the lake bottom");
            r.secondLevel = number(2, "the second estimate of the lake level");
            expectCount(3);
        } else {
            // The caller passes six different words, so what is left here is overlandflow. A
            // further routing word would need a branch of its own above, or it would be read as
            // this one.
            r.overland = number(1, "the overland flow");
            expectCount(2);
        }
    }

    // "  x y head label" begins a segment at its vertex; " x y" is the
    // string's last vertex.
    void streamVertex(StreamSpec*& stream)
    {
        // Exactly two words mark the last vertex, which begins no segment and so has no head or
        // label. The lines "0 0 10 a", "100 0 9 b" and "200 0" give three vertices but two heads
        // and two labels; entry k of those belongs to the segment from vertex k to vertex k + 1.
        const Complex p(number(0, "the vertex x"), number(1, "the vertex y"));
        if (mTokens.size() == 2) {
            stream->vertices.push_back(p);
            stream->closed = true;
            // Closing clears the caller's pointer through the reference, so a number line after
            // this is read as a plain segment again.
            closeStream(stream);
            return;
        }
        stream->vertices.push_back(p);
        stream->heads.push_back(number(2, "the segment's head"));
        stream->labels.push_back(text(3));
        expectCount(4);
    }

    void closeStream(StreamSpec*& stream)
    {
        // Without an open stream this does nothing, so callers need not ask first.
        if (!stream)
            return;
        // The reference is bound to the stored spec, not to the pointer, so it stays usable after
        // the pointer is cleared.
        const StreamSpec& s = *stream;
        stream = nullptr;
        // These errors concern the whole string, so the message quotes its stream line and not the
        // line being read, which may be a later heading or quit.
        auto bad = [&](const std::string& why) {
            throw InputError(why, s.line, mScript.lines[static_cast<std::size_t>(s.line - 1)]);
        };
        if (!s.closed)
            bad("The stream has no last vertex line (its x and y alone).");
        if (s.vertices.size() < 2)
            bad("A stream needs at least two vertices.");
        // Only neighbours are compared, so a string that returns to its first point is accepted.
        // The bound is written as k + 1 because subtracting from an unsigned size could wrap
        // around.
        for (std::size_t k = 0; k + 1 < s.vertices.size(); ++k)
            if (s.vertices[k] == s.vertices[k + 1])
                bad("A stream's segments need two different end points.");
        if (s.routing.lake && s.vertices.size() < 3)
            bad("A lake needs at least three vertices.");
    }

    ExtractPoint pointLine(ExtractPoint::Kind kind, std::size_t first)
    {
        // first is the place of x: 0 on a bare coordinate line, 1 after a word such as gage.
        // Elevation and label are optional and told apart by their form: "10 20 5 P1" has both,
        // "10 20 P1" only a label. next moves past each word used, so at the end it is the number
        // of words allowed.
        ExtractPoint p;
        p.kind = kind;
        p.line = lineNumber();
        p.x = number(first, "the point x");
        p.y = number(first + 1, "the point y");
        std::size_t next = first + 2;
        if (isNumber(next))
            p.elevation = number(next++, "the elevation");
        if (next < mTokens.size())
            p.label = text(next++);
        expectCount(next);
        return p;
    }

    void extractBlock()
    {
        beginBlock();
        ExtractAction extract;
        extract.line = lineNumber();
        FluxLine* flux = nullptr;
        for (;;) {
            nextInBlock("extract");
            const std::string_view key = keyword();
            // An open flux line gets the coordinate lines first, because outside it the same form
            // means a head point. Another line closes it and, unless it is the flux line's own
            // quit, is then read as an ordinary command of the block.
            if (flux) {
                if (isNumber(0)) {
                    flux->points.emplace_back(number(0, "the flux line x"), number(1, "the flux line y"));
                    expectCount(2);
                    continue;
                }
                const bool hadPoints = !flux->points.empty();
                flux = nullptr;
                // A flux line with vertices ends with its own quit; one
                // without vertices has none, so this quit ends the block.
                if (key == "quit" && hadPoints)
                    continue;
            }
            if (key == "quit")
                break;
            if (key == "file") {
                extract.file = fileName(1, "the extract file name");
            } else if (key == "y" || key == "yes" || key == "n" || key == "no") {
            } else if (isNumber(0)) {
                extract.points.push_back(pointLine(ExtractPoint::Kind::Head, 0));
            } else if (key == "gage") {
                extract.points.push_back(pointLine(ExtractPoint::Kind::Gage, 1));
            } else if (key == "lake_stage") {
                extract.points.push_back(pointLine(ExtractPoint::Kind::LakeStage, 1));
            } else if (key == "interface") {
                ExtractPoint p;
                p.kind = ExtractPoint::Kind::Interface;
                p.line = lineNumber();
                p.x = number(1, "the point x");
                p.y = number(2, "the point y");
                expectCount(3);
                extract.points.push_back(p);
            } else if (key == "well" || key == "ppwell") {
                const std::string what = lower(word(1, "discharge or head after " + std::string(key)));
                // Both words are checked here, so the choice below may take whatever is not
                // discharge for head.
                if (what != "discharge" && what != "head")
                    fail("Unknown extract request \"" + lineText() + "\".");
                const bool pp = key == "ppwell";
                extract.requests.push_back(what == "discharge"
                                               ? (pp ? ElementRequest::PPWellDischarge : ElementRequest::WellDischarge)
                                               : (pp ? ElementRequest::PPWellHead : ElementRequest::WellHead));
            } else if (key == "theis") {
                extract.requests.push_back(ElementRequest::TheisWell);
            } else if (key == "linesink") {
                const std::string what = lower(word(1, "discharge or head after linesink"));
                if (what != "discharge" && what != "head")
                    fail("Unknown extract request \"" + lineText() + "\".");
                extract.requests.push_back(what == "discharge" ? ElementRequest::LineSinkDischarge
                                                               : ElementRequest::LineSinkHead);
            } else if (key == "inhomogeneity") {
                extract.requests.push_back(ElementRequest::Inhomogeneity);
            } else if (key == "leakage") {
                extract.leakage = true;
            } else if (key == "flux") {
                extract.fluxLines.push_back(FluxLine{text(1), {}});
                // The pointer leads into fluxLines, which grows only here. An earlier flux line
                // has been closed by then, so no pointer is used after the elements have moved.
                flux = &extract.fluxLines.back();
            } else {
                fail("Unknown command \"" + text(0) + "\" in the extract block.");
            }
        }
        // The file line may stand anywhere in the block, so its absence shows only after quit. The
        // error quotes the line that opened the block, as the current line is quit by now.
        if (extract.file.empty())
            throw InputError("The extract block names no file.", extract.line,
                             mScript.lines[static_cast<std::size_t>(extract.line - 1)]);
        mScript.actions.push_back(std::move(extract));
    }

    void gridBlock()
    {
        beginBlock();
        GridAction grid;
        grid.line = lineNumber();
        // Set by the first go and not cleared afterwards, so several files can be asked for after
        // one go.
        bool pendingGo = false;
        for (;;) {
            nextInBlock("grid");
            const std::string_view key = keyword();
            if (key == "quit")
                break;
            if (key == "window") {
                std::size_t count = 0;
                // Window, number of points and quantity belong to the block as a whole, unlike the
                // steps: a later line replaces an earlier one even when a go stands between them.
                grid.window = windowLine(count, grid.elevation);
            } else if (key == "dotmap" || key == "picture" || key == "y" || key == "yes" || key == "n"
                       || key == "no") {
            } else if (key == "horizontalpoints") {
                grid.horizontalPoints = integer(1, "the number of horizontal points");
                expectCount(2);
                // A spacing needs at least two points; both limits are allowed values.
                if (grid.horizontalPoints < 2 || grid.horizontalPoints > 5000)
                    fail("The number of horizontal points must lie between 2 and 5000.");
            } else if (key == "plot") {
                const std::string what = lower(word(1, "the quantity to plot"));
                if (what == "heads")
                    grid.quantity = GridQuantity::Heads;
                else if (what == "potentials")
                    grid.quantity = GridQuantity::Potentials;
                else if (what == "discharge")
                    grid.quantity = GridQuantity::Discharge;
                else if (what == "stream")
                    grid.quantity = GridQuantity::StreamFunction;
                else if (what == "interface")
                    grid.quantity = GridQuantity::Interface;
                else
                    fail("Unknown quantity \"" + text(1) + "\" to plot.");
            } else if (key == "go") {
                // A go has no file, so its name stays empty. It shares one list with the writing
                // steps, which keeps them in the order of the file.
                grid.steps.push_back(GridStep{GridStep::Kind::Go, {}, lineNumber()});
                pendingGo = true;
            } else if (key == "save" || key == "minusgrid" || key == "surfer") {
                if (!pendingGo)
                    fail("The grid must be computed (go) before " + std::string(key) + ".");
                const GridStep::Kind kind = key == "save"        ? GridStep::Kind::Save
                                            : key == "minusgrid" ? GridStep::Kind::MinusGrid
                                                                 : GridStep::Kind::Surfer;
                grid.steps.push_back(GridStep{kind, fileName(1, "the file name after " + std::string(key)), lineNumber()});
            } else {
                fail("Unknown command \"" + text(0) + "\" in the grid block.");
            }
        }
        mScript.actions.push_back(std::move(grid));
    }

    // " trace", its settings, the " points" list (x y z direction, closed by
    // its own quit), " well x y z count" lines, " go" and the closing quit.
    void traceBlock()
    {
        beginBlock();
        TraceAction trace;
        trace.line = lineNumber();
        // Records that a step line was read, so that its absence can be reported after quit.
        bool stepGiven = false;
        bool inPoints = false;
        int pointsLine = 0;
        for (;;) {
            // next() is called directly because two lists can be open at the end of the file: the
            // points list inside the block has a quit of its own, and the error must name the one
            // that is still open.
            if (!next())
                throw InputError("The command file ends inside the " + std::string(inPoints ? "points" : "trace")
                                     + " block: quit is missing.",
                                 inPoints ? pointsLine : mBlockLine,
                                 mScript.lines[static_cast<std::size_t>((inPoints ? pointsLine : mBlockLine) - 1)]);
            const std::string_view key = keyword();
            if (inPoints) {
                // Inside the list quit ends only the list; the trace block still needs its own.
                // This branch therefore stands before the block's test for quit.
                if (key == "quit") {
                    inPoints = false;
                    continue;
                }
                if (!isNumber(0))
                    fail("Unknown command \"" + text(0) + "\" in the points list.");
                TraceStartSpec p;
                p.x = number(0, "the particle x");
                p.y = number(1, "the particle y");
                p.z = number(2, "the particle elevation");
                // Only the sign counts: -3 gives -1, while 0, a positive number or a missing word
                // gives 1. The length is tested first so that a line without a direction is not an
                // error.
                p.direction = mTokens.size() > 3 && number(3, "the tracing direction") < 0.0 ? -1 : 1;
                expectCount(4);
                p.line = lineNumber();
                trace.points.push_back(p);
                continue;
            }
            if (key == "quit")
                break;
            if (key == "picture" || key == "y" || key == "yes" || key == "n" || key == "no") {
            } else if (key == "file") {
                trace.file = word(1, "the pathline file name");
            } else if (key == "time") {
                trace.maxTime = number(1, "the maximum travel time");
                expectCount(2);
                if (*trace.maxTime < 0.0)
                    fail("The maximum travel time must not be negative.");
            } else if (key == "step") {
                trace.step = number(1, "the tracing step");
                expectCount(2);
                if (!(trace.step > 0.0))
                    fail("The tracing step must be above 0.");
                stepGiven = true;
            } else if (key == "points") {
                inPoints = true;
                pointsLine = lineNumber();
            } else if (key == "well") {
                TraceWellSpec w;
                w.x = number(1, "the well x");
                w.y = number(2, "the well y");
                w.z = number(3, "the starting elevation");
                w.count = integer(4, "the number of particles");
                expectCount(5);
                w.line = lineNumber();
                // Both limits are allowed values, so a well may start a single particle.
                if (w.count < 1 || w.count > kMaxWellParticles)
                    fail("The number of particles of a well must lie between 1 and "
                         + std::to_string(kMaxWellParticles) + ".");
                trace.wells.push_back(w);
            } else if (key == "go") {
                // The particles are traced when the block is carried out.
            } else {
                fail("Unknown command \"" + text(0) + "\" in the trace block.");
            }
        }
        // The settings may come in any order, so what is missing is known only after quit. Both
        // errors quote the line that opened the block.
        if (trace.file.empty())
            throw InputError("The trace block names no pathline file.", trace.line,
                             mScript.lines[static_cast<std::size_t>(trace.line - 1)]);
        if (!stepGiven)
            throw InputError("The trace block gives no tracing step.", trace.line,
                             mScript.lines[static_cast<std::size_t>(trace.line - 1)]);
        mScript.actions.push_back(std::move(trace));
    }

    static constexpr int kMaxWellParticles = 10000;

    // Held by reference: the script belongs to the caller and must outlive the parser.
    Script& mScript;
    int mIndex = -1;
    // Counts from 1, unlike mIndex; 0 until the first block begins.
    int mBlockLine = 0;
    std::vector<std::string_view> mTokens;
    std::string mKey;
};

} // namespace

Script CommandParser::parse(std::vector<std::string> lines, const std::string& fileName)
{
    Script script;
    script.fileName = fileName;
    // The inner loop takes off a whole "\r\n" pair. A "\r" left behind would stick to the last
    // word, as tokenize() parts words only at blanks and tabs, and "quit\r" would not match quit.
    // This must come before parsing, since the words are views of these lines.
    for (auto& line : lines)
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
    script.lines = std::move(lines);
    parseLines(script);
    return script;
}

void CommandParser::parseLines(Script& script)
{
    // Works on the lines as they stand, without stripping line ends. When it throws, the caller's
    // script keeps what was read up to then.
    Parser parser(script);
    parser.run();
}

} // namespace quarn::engine
