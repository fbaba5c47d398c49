/*
 * Saves a model with its solution as a text file of keyword lines and rebuilds the model from such
 * a file. SolutionFile::write fills one Text in memory and then replaces the file;
 * SolutionFile::read walks the lines through a Reader, which holds the current line's tokens and
 * reports a mismatch with its line number. Fields are found by position, so a writer and its
 * reader must change together. General data come before the elements, because some elements take
 * the aquifer, interface or time from them. Streams and lakes are joined to one StreamNetwork at
 * the end.
 */
#include "solver/SolutionFile.h"

#include "solver/AreaRecharge.h"
#include "solver/AreaSink.h"
#include "solver/LakePolygon.h"
#include "solver/DoubletString.h"
#include "solver/Gallery.h"
#include "solver/LeakageGrid.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/ReferencePoint.h"
#include "solver/RunFiles.h"
#include "solver/Script.h"
#include "solver/UniformFlow.h"
#include "solver/PPWell.h"
#include "solver/SinkDisc.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/TheisWell.h"
#include "solver/Well.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <concepts>
#include <fstream>
#include <sstream>

namespace quarn::engine {

namespace {

// First word of the file, followed by the version; read() refuses a file that starts with another
// word.
constexpr const char* kMagic = "QUARN1-SOLUTION";

// The file's text in one string, each value appended in place: a solution
// of thousands of elements holds tens of thousands of numbers.
class Text {
public:
    // A double in its shortest exact form.  A solution with a value that is
    // not a finite number is not saved: the next run would load garbage.
    struct Number {
        // Text has no overload for a bare double, so a value has to be wrapped by n() and cannot
        // skip the finite test.
        double value;
    };
    // A label, after its ':'.
    struct Label {
        // A reference, not a copy: the string must live to the end of the << expression. A
        // temporary inside that expression does, as in writeVertices().
        const std::string& text;
    };

    // Room for 65536 characters, so that the first appends do not reallocate.
    Text() { mText.reserve(std::size_t(1) << 16); }

    Text& operator<<(const char* text)
    {
        mText += text;
        return *this;
    }
    Text& operator<<(const std::string& text)
    {
        mText += text;
        return *this;
    }
    // Limited to exactly char, so that an int is not narrowed to a character: 65 goes to the
    // integer overload and is written as "65", not as 'A'.
    template <typename T>
        requires std::same_as<T, char>
    Text& operator<<(T c)
    {
        mText += c;
        return *this;
    }
    // bool is shut out, so a flag has to be spelled out as 1 or 0, the form that the reader
    // compares with 0.
    template <typename T>
        requires std::integral<T> && (!std::same_as<T, char>) && (!std::same_as<T, bool>)
    Text& operator<<(T value)
    {
        // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so 24 are enough.
        // to_chars writes no terminating zero, hence the end is taken from result.ptr.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        mText.append(buffer, result.ptr);
        return *this;
    }
    Text& operator<<(Number number)
    {
        // Throwing here ends the save before the file on disk is touched, since replaceFile() is
        // called only when the text is complete.
        if (!std::isfinite(number.value))
            throw InputError("The solution holds a value that is not a finite number (" + exactText(number.value)
                             + "): it is not saved.");
        appendExactText(mText, number.value);
        return *this;
    }
    Text& operator<<(Label label)
    {
        // With the ':' an empty label is still a token, so the fields after it keep their
        // positions.
        mText += ':';
        mText += label.text;
        return *this;
    }

    const std::string& str() const { return mText; }

private:
    std::string mText;
};

Text::Number n(double value)
{
    return Text::Number{value};
}

Text::Label labelText(const std::string& label)
{
    return Text::Label{label};
}

// line() loads the tokens of the next line, and the other methods pick from them by index, token 0
// being the keyword. The tokens last until the next line() call. numbers() and list() call line()
// themselves, so whatever is needed from the line before must be taken first.
class Reader {
public:
    Reader(std::istream& in, std::string name, long long lineCount)
        : mIn(in), mName(std::move(name)), mLineCount(lineCount)
    {
    }

    // Lines not read yet: no count in the file may promise more.
    long long remainingLines() const { return mLineCount - mLine; }

    // A count or code: a whole number in [lowest, highest], tested before
    // it becomes an integer.
    int whole(std::size_t index, int lowest, int highest)
    {
        const auto value = wholeNumber(num(index), lowest, highest);
        if (!value)
            damaged("\"" + mTokens[index] + "\" is not a whole number from " + std::to_string(lowest) + " to "
                    + std::to_string(highest));
        return *value;
    }

    // Moves on to the next line, which must start with `expected`; an empty `expected` accepts any
    // keyword. A line without words counts as damage, so a caller can rely on tokens[0].
    std::vector<std::string> line(const std::string& expected)
    {
        std::string text;
        // Counted before the read, so that the first line is 1 and an error names the line that
        // was asked for, even when the file has ended.
        ++mLine;
        if (!std::getline(mIn, text))
            damaged("it ends early");
        // The file is opened in binary mode, so a line ending in CR LF still has its CR here.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::vector<std::string> tokens;
        std::istringstream words(text);
        std::string w;
        while (words >> w)
            tokens.push_back(w);
        if (tokens.empty() || (!expected.empty() && tokens[0] != expected))
            damaged("\"" + expected + "\" was expected");
        mTokens = tokens;
        return tokens;
    }

    // Parses the token on each call and moves no cursor, so calls may repeat and come in any
    // order. That matters where several num() calls are arguments of one constructor call, as C++
    // does not fix the order in which those are evaluated.
    double num(std::size_t index)
    {
        if (index >= mTokens.size())
            damaged("a number is missing");
        const auto value = parseNumber(mTokens[index]);
        if (!value)
            damaged("\"" + mTokens[index] + "\" is not a number");
        return *value;
    }

    // Gives the text after the ':': the token ":12" gives "12", and ":" alone gives an empty
    // label. A token without the ':' is damage.
    std::string label(std::size_t index)
    {
        if (index >= mTokens.size() || mTokens[index].empty() || mTokens[index][0] != ':')
            damaged("a label is missing");
        return mTokens[index].substr(1);
    }

    // A whole number from 0 to `largest`.
    long long count(std::size_t index, double largest)
    {
        const double value = num(index);
        // The range is tested before the cast, because converting a double too large for long long
        // is undefined. With a limit of 1e7, 12 passes and 12.5 fails, since it casts to 12.
        if (value < 0 || value > largest || value != static_cast<double>(static_cast<long long>(value)))
            damaged("a count is wrong");
        return static_cast<long long>(value);
    }

    // Conductivity, base, thickness and porosity from `index` on.
    Aquifer aquifer(std::size_t index)
    {
        Aquifer a;
        a.conductivity = num(index);
        a.base = num(index + 1);
        a.thickness = num(index + 2);
        a.porosity = num(index + 3);
        // The interface is not among the four tokens; it is the one last given to setInterface().
        a.interfaceAlpha = mInterfaceAlpha;
        a.seaLevel = mSeaLevel;
        return a;
    }

    // Without a call both values stay 0, as in a file that has no "interface" line.
    void setInterface(double alpha, double seaLevel)
    {
        mInterfaceAlpha = alpha;
        mSeaLevel = seaLevel;
    }

    // A line "<name> <count> <values>" of exactly `size` values.
    std::vector<double> numbers(const std::string& name, std::size_t size)
    {
        line(name);
        // The caller knows the size from what it has read or built so far. The count in the file
        // is only checked against it and does not set the allocation.
        if (count(1, 1e9) != static_cast<long long>(size))
            damaged("the number of " + name + " is wrong");
        std::vector<double> values(size);
        for (std::size_t i = 0; i < size; ++i)
            values[i] = num(2 + i);
        return values;
    }

    // A line "<name> <count> <values>" of at most `largest` values.
    std::vector<double> list(const std::string& name, std::size_t largest)
    {
        line(name);
        // Here the file sets the length, so `largest` limits the allocation before any value is
        // read. "breaks 2 -0.5 0.25" gives {-0.5, 0.25}.
        const auto size = static_cast<std::size_t>(count(1, static_cast<double>(largest)));
        std::vector<double> values(size);
        for (std::size_t i = 0; i < size; ++i)
            values[i] = num(2 + i);
        return values;
    }

    // Past the end of the line this gives an empty string, where num() and label() would throw. It
    // serves code letters and fields that a line may lack.
    std::string rest(std::size_t index)
    {
        return index < mTokens.size() ? mTokens[index] : std::string();
    }

    // Being [[noreturn]], it ends a failed test: the code after the test, such as *value in num(),
    // runs only when the test passed.
    [[noreturn]] void damaged(const std::string& why)
    {
        throw InputError("The solution file " + mName + " is damaged at its line " + std::to_string(mLine)
                         + ": " + why + ".");
    }

private:
    std::istream& mIn;
    std::string mName;
    // An upper bound for the lines in the file, worked out by read().
    long long mLineCount = 0;
    // Line last asked for, counted from 1; 0 before the first line() call.
    int mLine = 0;
    // Tokens of the current line; line() replaces them only after its keyword test has passed.
    std::vector<std::string> mTokens;
    double mInterfaceAlpha = 0.0;
    double mSeaLevel = 0.0;
};

// Conductivity, base, thickness and porosity.
Text& operator<<(Text& out, const Aquifer& a)
{
    // The order must match Reader::aquifer(). The model's own "aquifer" line does not use this
    // operator and has another order: base, thickness, conductivity, porosity.
    return out << n(a.conductivity) << ' ' << n(a.base) << ' ' << n(a.thickness) << ' ' << n(a.porosity);
}

// The MODFLOW coupling grid: its geometry, the way of its last solve, its
// cells' inputs and the rates of its (sub-)cells.
void writeNumbers(Text& out, const char* name, const std::vector<double>& values);

void writeLeakageGrid(Text& out, const LeakageGrid& grid)
{
    // The header ends with parameterCount(), the number of rates, which the reader compares with
    // the grid it has rebuilt.
    const LeakageSettings& s = grid.settings();
    out << "leakagegrid " << grid.rows() << ' ' << grid.columns() << ' ' << n(grid.origin().real()) << ' '
        << n(grid.origin().imag()) << ' ' << (s.solve ? 1 : 0) << ' ' << (s.averageHeads ? 1 : 0) << ' '
        << (s.updateResistances ? 1 : 0) << ' ' << (s.subGrid ? 1 : 0) << ' ' << n(s.relax) << ' '
        << (grid.hasResistances ? 1 : 0) << ' ' << (grid.hasLowerHeads ? 1 : 0) << ' ' << grid.parameterCount()
        << '\n';
    // The reader asks for these seven lines by name, one after the other, so their order is part
    // of the format.
    writeNumbers(out, "rowheights", grid.rowHeights());
    writeNumbers(out, "columnwidths", grid.columnWidths());
    writeNumbers(out, "given", grid.given());
    writeNumbers(out, "resistance", grid.resistances());
    writeNumbers(out, "lowerhead", grid.lowerHeads());
    // The whole numbers are copied to doubles only to share writeNumbers(); the reader turns them
    // back and accepts 1 to 999.
    writeNumbers(out, "resolution", std::vector<double>(grid.resolutions().begin(), grid.resolutions().end()));
    writeNumbers(out, "rates", grid.strengths());
}

// `labels` may be shorter than `points`, or empty: a missing label is written as a bare ':'. An
// open doublet string of 4 nodes has 3 edges, so its last vertex gets the empty label.
void writeVertices(Text& out, const std::vector<Complex>& points, const std::vector<std::string>& labels)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        out << "vertex " << n(points[i].real()) << ' ' << n(points[i].imag()) << ' '
            << labelText(i < labels.size() ? labels[i] : std::string()) << '\n';
}

// The count goes ahead of the values so that Reader::numbers() and list() can check it: {0.5, 2.5}
// named "heads" becomes "heads 2 0.5 2.5".
void writeNumbers(Text& out, const char* name, const std::vector<double>& values)
{
    out << name << ' ' << values.size();
    for (double v : values)
        out << ' ' << n(v);
    out << '\n';
}

// Appends to `points`; with a null `labels` the label token is not looked at. The count is held
// against the lines left before the loop starts, so a damaged count fails at once, at the line
// that holds it.
void readVertices(Reader& r, long long count, std::vector<Complex>& points, std::vector<std::string>* labels)
{
    if (count > r.remainingLines())
        r.damaged("the vertex count is larger than the file");
    for (long long i = 0; i < count; ++i) {
        r.line("vertex");
        points.emplace_back(r.num(1), r.num(2));
        if (labels)
            labels->push_back(r.label(3));
    }
}

std::unique_ptr<LeakageGrid> readLeakageGrid(Reader& r)
{
    // All header fields are taken before the first numbers() call, which replaces the tokens.
    const int rows = r.whole(1, 1, 99999);
    const int columns = r.whole(2, 1, 99999);
    const Complex origin(r.num(3), r.num(4));
    LeakageSettings settings;
    settings.solve = r.num(5) != 0.0;
    settings.averageHeads = r.num(6) != 0.0;
    settings.updateResistances = r.num(7) != 0.0;
    settings.subGrid = r.num(8) != 0.0;
    settings.relax = r.num(9);
    const bool hasResistances = r.num(10) != 0.0;
    const bool hasLowerHeads = r.num(11) != 0.0;
    const int patches = r.whole(12, 0, 1000000);
    // Widened before the multiplication: 99999 times 99999 is about 1e10, more than a 32-bit int
    // holds. The limit then keeps each vector of cell values at a million entries or fewer.
    const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    if (static_cast<long long>(cells) > 1000000)
        r.damaged("the coupling grid is larger than a grid can be");
    std::vector<double> heights = r.numbers("rowheights", static_cast<std::size_t>(rows));
    std::vector<double> widths = r.numbers("columnwidths", static_cast<std::size_t>(columns));
    // Written as !(size > 0.0) so that a NaN is refused together with zero and negative sizes.
    for (const double size : heights)
        if (!(size > 0.0))
            r.damaged("a row of the coupling grid needs a height above 0");
    for (const double size : widths)
        if (!(size > 0.0))
            r.damaged("a column of the coupling grid needs a width above 0");
    auto grid = std::make_unique<LeakageGrid>(origin, std::move(heights), std::move(widths));
    grid->given() = r.numbers("given", cells);
    grid->resistances() = r.numbers("resistance", cells);
    grid->lowerHeads() = r.numbers("lowerhead", cells);
    const std::vector<double> resolutions = r.numbers("resolution", cells);
    for (std::size_t k = 0; k < cells; ++k) {
        const auto whole = wholeNumber(resolutions[k], 1, 999);
        if (!whole)
            r.damaged("a sub-grid resolution is not a whole number from 1 to 999");
        grid->resolutions()[k] = *whole;
    }
    grid->hasResistances = hasResistances;
    grid->hasLowerHeads = hasLowerHeads;
    grid->configure(settings);
    // The count is compared only after the resolutions and settings are in place, so it is that of
    // the finished grid. The "rates" line must then hold exactly that many values.
    if (grid->parameterCount() != patches)
        r.damaged("the coupling grid's cell count is wrong");
    grid->setRates(r.numbers("rates", static_cast<std::size_t>(patches)));
    return grid;
}

// A routed stream or lake: its routing, its rating table, a line per
// vertex with the segment that starts there (head, strength, state) and,
// for a lake, its stage's potential.
// A lake's rating table of `count` lines "stage discharge", stages rising.
std::vector<std::pair<double, double>> readRating(Reader& r, long long count)
{
    std::vector<std::pair<double, double>> rating;
    for (long long k = 0; k < count; ++k) {
        r.line("rating");
        rating.emplace_back(r.num(1), r.num(2));
        // Compares the new stage with the one before it. Equal stages fail too: 2.0 after 2.0 is
        // not a rise.
        if (k > 0 && !(rating.back().first > rating[rating.size() - 2].first))
            r.damaged("the stages of a rating table must rise");
    }
    return rating;
}

// Writes the header, the rating lines, the vertex lines and, for a lake, the stage line;
// readStream() takes them back in this order.
void writeStream(Text& out, const Stream& s)
{
    const auto& r = s.routing();
    const auto& bed = s.bed();
    // NaN means that no linearised potential is set. Text refuses to write a NaN, so a flag of 0
    // says it instead and 0.0 fills the field.
    const bool linearised = !std::isnan(s.linearisedPotential());
    // The last field is 0 only if the stream has a network that is not conjunctive. Without a
    // network it is 1, which is also what readStream() assumes when the field is absent.
    out << "stream " << s.vertices().size() << ' ' << (r.lake ? 1 : 0) << ' ' << (r.end ? 1 : 0) << ' '
        << (r.inlet ? 1 : 0) << ' ' << (r.outlet ? 1 : 0) << ' ' << n(r.inflow) << ' ' << n(r.overland) << ' '
        << n(r.lakeBottom) << ' ' << n(r.secondLevel) << ' ' << n(bed.resistance) << ' ' << n(bed.width) << ' '
        << n(bed.depth) << ' ' << bed.locationCode << ' ' << (linearised ? 1 : 0) << ' '
        << n(linearised ? s.linearisedPotential() : 0.0) << ' ' << n(s.balanceInflow()) << ' '
        << s.rating().points().size() << ' ' << labelText(r.outletTable) << ' ' << labelText(r.lakeTable) << ' '
        << (s.network() && !s.network()->conjunctive() ? 0 : 1) << '\n';
    for (const auto& [stage, discharge] : s.rating().points())
        out << "rating " << n(stage) << ' ' << n(discharge) << '\n';
    for (std::size_t k = 0; k < s.vertices().size(); ++k) {
        const Complex v = s.vertices()[k];
        out << "vertex " << n(v.real()) << ' ' << n(v.imag());
        // A vertex where no segment starts gets its coordinates alone. The reader expects that of
        // the last vertex: 4 vertices carry 3 segments.
        if (k < s.segments().size()) {
            const auto& st = s.states()[k];
            out << ' ' << n(s.segments()[k].value()) << ' ' << n(s.segmentStrength(static_cast<int>(k))) << ' '
                << n(st.transmissivity) << ' ' << (st.dry ? 1 : 0) << ' ' << (st.percolating ? 1 : 0) << ' '
                << n(st.supply) << ' ' << labelText(s.segments()[k].label());
        }
        out << '\n';
    }
    // The reader asks for this line only if the header's lake flag is 1, so both must follow the
    // same flag.
    if (r.lake)
        out << "stage " << n(s.stagePotential()) << ' ' << (s.spilling() ? 1 : 0) << '\n';
}

// Rebuilds one stream. `conjunctive` is handed back to the caller because it is a setting of the
// network, which read() makes after the last element.
std::unique_ptr<Stream> readStream(Reader& r, bool& conjunctive)
{
    const long long vertexCount = r.count(1, 1e7);
    Stream::Routing routing;
    routing.lake = r.num(2) != 0.0;
    routing.end = r.num(3) != 0.0;
    routing.inlet = r.num(4) != 0.0;
    routing.outlet = r.num(5) != 0.0;
    routing.inflow = r.num(6);
    routing.overland = r.num(7);
    routing.lakeBottom = r.num(8);
    routing.secondLevel = r.num(9);
    LineSink::Bed bed{r.num(10), r.num(11), r.num(12), r.whole(13, INT_MIN, INT_MAX)};
    const bool linearised = r.num(14) != 0.0;
    const double linearisedPotential = r.num(15);
    const double balanceInflow = r.num(16);
    const long long ratingCount = r.count(17, 1e7);
    routing.outletTable = r.label(18);
    routing.lakeTable = r.label(19);
    // Solved with the surface-water solution (files before it knew no other).
    conjunctive = r.rest(20).empty() || r.num(20) != 0.0;
    // Each count is at most 1e7, so their sum cannot overflow. The minimum of two vertices also
    // makes sure that vertices[size - 2] exists further down.
    if (vertexCount < (routing.lake ? 3 : 2) || vertexCount + ratingCount > r.remainingLines())
        r.damaged("the stream's vertex or rating count is wrong");
    std::vector<std::pair<double, double>> rating = readRating(r, ratingCount);
    std::vector<Complex> vertices;
    std::vector<double> heads;
    std::vector<double> strengths;
    std::vector<std::string> labels;
    std::vector<Stream::SegmentState> states;
    for (long long k = 0; k < vertexCount; ++k) {
        r.line("vertex");
        vertices.emplace_back(r.num(1), r.num(2));
        // No segment starts at the last vertex, so its line ends after the point; asking for a
        // head here would report damage.
        if (k + 1 == vertexCount)
            break;
        heads.push_back(r.num(3));
        strengths.push_back(r.num(4));
        states.push_back(Stream::SegmentState{r.num(5), r.num(6) != 0.0, r.num(7) != 0.0, r.num(8)});
        labels.push_back(r.label(9));
        // Tests vertex k against vertex k - 1. The loop is left before this test at the last
        // vertex, which is why the last pair is tested after the loop.
        if (k > 0 && vertices[static_cast<std::size_t>(k)] == vertices[static_cast<std::size_t>(k - 1)])
            r.damaged("a stream's segments need two different end points");
    }
    if (vertices[vertices.size() - 1] == vertices[vertices.size() - 2])
        r.damaged("a stream's segments need two different end points");
    auto stream = std::make_unique<Stream>(routing, bed, vertices, heads, labels);
    bool spilling = false;
    // A lake has one strength more than it has segments, its stage's potential, and it comes last:
    // 4 vertices give 3 segment strengths and then the potential.
    if (routing.lake) {
        r.line("stage");
        strengths.push_back(r.num(1));
        // The second field may be absent, which reads as not spilling.
        spilling = !r.rest(2).empty() && r.num(2) != 0.0;
    }
    // The constructor gets the routing, bed, geometry, heads and labels; the state of the saved
    // solution is put in from here on.
    stream->strengths() = strengths;
    stream->setStates(std::move(states));
    stream->setRating(RatingTable(std::move(rating)));
    // Skipped when the flag is 0, so that the 0.0 that fills the field is not taken for a
    // potential.
    if (linearised)
        stream->setLinearisedPotential(linearisedPotential);
    stream->setBalanceInflow(balanceInflow);
    stream->setSpilling(spilling);
    return stream;
}

// One element: its line and the lines that belong to it.
void writeElement(Text& out, const Element& element)
{
    // Line sinks and wells first: they are nearly all of a large model.
    if (const auto* s = dynamic_cast<const LineSink*>(&element)) {
        // 'R' is written for a kind that is neither Discharge nor Head; read() turns it into
        // Drain.
        const char kind = s->kind() == LineSink::Kind::Discharge ? 'D'
                          : s->kind() == LineSink::Kind::Head    ? 'H'
                                                                 : 'R';
        const auto& bed = s->bed();
        const auto& state = s->state();
        out << "linesink " << kind << ' ' << n(s->start().real()) << ' ' << n(s->start().imag()) << ' '
            << n(s->end().real()) << ' ' << n(s->end().imag()) << ' ' << n(s->value()) << ' '
            << n(bed.resistance) << ' ' << n(bed.width) << ' ' << n(bed.depth) << ' ' << bed.locationCode << ' '
            << n(s->strength()) << ' ' << n(state.transmissivity) << ' ' << (state.dry ? 1 : 0) << ' '
            << (state.percolating ? 1 : 0) << ' ' << labelText(s->label()) << '\n';
    } else if (const auto* p = dynamic_cast<const PPWell*>(&element)) {
        // Tested before Well because dynamic_cast also matches a base class: with Well first, a
        // PPWell derived from it would be saved as a plain well, without its top and bottom.
        out << "ppwell " << (p->kind() == Well::Kind::Head ? 'H' : 'D') << ' ' << n(p->centre().real()) << ' '
            << n(p->centre().imag()) << ' ' << n(p->radius()) << ' ' << n(p->value()) << ' '
            << n(p->discharge()) << ' ' << n(p->top()) << ' ' << n(p->bottom()) << ' '
            << labelText(p->label()) << '\n';
    } else if (const auto* w = dynamic_cast<const Well*>(&element)) {
        out << "well " << (w->kind() == Well::Kind::Head ? 'H' : 'D') << ' ' << n(w->centre().real()) << ' '
            << n(w->centre().imag()) << ' ' << n(w->radius()) << ' ' << n(w->value()) << ' '
            << n(w->discharge()) << ' ' << labelText(w->label()) << '\n';
    } else if (const auto* d = dynamic_cast<const DoubletString*>(&element)) {
        const bool barrier = d->kind() == DoubletString::Kind::Barrier;
        out << "doublets " << (barrier ? 'B' : 'I') << ' ' << (d->closed() ? 1 : 0) << ' ' << d->order() << ' '
            << d->nodes().size() << ' ' << labelText(d->label()) << '\n';
        // The label of edge e goes on the line of vertex e.
        std::vector<std::string> labels;
        for (int e = 0; e < d->edgeCount(); ++e)
            labels.push_back(d->edgeLabel(e));
        writeVertices(out, d->nodes(), labels);
        // The reader asks for one line per edge, so an edge without breaks still needs its "breaks
        // 0".
        for (const auto& breaks : d->breaks())
            writeNumbers(out, "breaks", breaks);
        if (barrier) {
            const auto& wall = d->wall();
            out << "wall " << n(wall.conductivity) << ' ' << n(wall.thickness) << ' ' << n(wall.porosity) << ' '
                << n(wall.bottom) << ' ' << wall.aquifer << '\n';
        } else {
            out << "sides " << d->sides().left << ' ' << d->sides().right << '\n';
        }
        writeNumbers(out, "strengths", d->strengths());
        writeNumbers(out, "heads", d->heads());
    } else if (const auto* lake = dynamic_cast<const LakePolygon*>(&element)) {
        // A lake polygon: its zone's aquifer, its balance's terms and
        // state, its stage table, then its vertices.
        out << "lakepolygon " << lake->polygon().size() << ' ' << lake->zoneAquifer() << ' '
            << n(lake->recharge()) << ' ' << n(lake->lambda()) << ' ' << n(lake->strengths()[0]) << ' '
            << n(lake->strengths()[1]) << ' ' << n(lake->linearisedPotential()) << ' '
            << n(lake->balanceInflow()) << ' ' << lake->rating().points().size() << ' '
            << labelText(lake->label()) << '\n';
        // The rating lines stand before the vertex lines, unlike the order in which the header
        // gives their counts.
        for (const auto& [stage, discharge] : lake->rating().points())
            out << "rating " << n(stage) << ' ' << n(discharge) << '\n';
        // No labels are passed, so each vertex line ends in a bare ':', which the reader passes
        // over.
        writeVertices(out, lake->polygon(), {});
    } else if (const auto* sink = dynamic_cast<const AreaSink*>(&element)) {
        out << "areasink " << sink->polygon().size() << ' ' << n(sink->extraction()) << ' '
            << labelText(sink->label()) << '\n';
        writeVertices(out, sink->polygon(), {});
    } else if (const auto* recharge = dynamic_cast<const AreaRecharge*>(&element)) {
        out << "arearecharge " << n(recharge->recharge()) << ' ' << n(recharge->centre().real()) << ' '
            << n(recharge->centre().imag()) << '\n';
    } else if (const auto* u = dynamic_cast<const UniformFlow*>(&element)) {
        out << "uniflow " << n(u->strengths()[0]) << ' ' << n(u->strengths()[1]) << ' ' << n(u->origin().real())
            << ' ' << n(u->origin().imag()) << '\n';
    } else if (const auto* r = dynamic_cast<const ReferencePoint*>(&element)) {
        out << "reference " << n(r->point().real()) << ' ' << n(r->point().imag()) << ' ' << n(r->head()) << ' '
            << n(r->strengths()[0]) << '\n';
    } else if (const auto* t = dynamic_cast<const TheisWell*>(&element)) {
        // The start time belongs to the well, but the current time is saved once, in the model's
        // "time" line, and given to the well again when it is read.
        out << "twell " << n(t->centre().real()) << ' ' << n(t->centre().imag()) << ' ' << n(t->radius()) << ' '
            << n(t->strengths()[0]) << ' ' << n(t->startTime()) << ' ' << n(t->storage()) << ' '
            << n(t->transmissivity()) << ' ' << labelText(t->label()) << '\n';
    } else if (const auto* disc = dynamic_cast<const SinkDisc*>(&element)) {
        // Both the given value and the strength are saved. For a head disc the value is the head,
        // so the solved rate is found only in the strength.
        out << "sinkdisc " << (disc->kind() == SinkDisc::Kind::Head ? 'H' : 'D') << ' '
            << n(disc->centre().real()) << ' ' << n(disc->centre().imag()) << ' ' << n(disc->radius()) << ' '
            << n(disc->value()) << ' ' << n(disc->extraction()) << ' ' << labelText(disc->label()) << '\n';
    } else if (const auto* g = dynamic_cast<const Gallery*>(&element)) {
        const auto& bed = g->bed();
        out << "gallery " << n(g->discharge()) << ' ' << g->segments().size() << ' ' << n(bed.resistance) << ' '
            << n(bed.width) << ' ' << n(bed.depth) << ' ' << bed.locationCode << ' ' << n(g->galleryPotential())
            << '\n';
        // Segment strengths go on the segment lines and the gallery's potential in the header; the
        // reader joins them into one vector again.
        for (std::size_t j = 0; j < g->segments().size(); ++j) {
            const LineSink& seg = g->segments()[j];
            out << "segment " << n(seg.start().real()) << ' ' << n(seg.start().imag()) << ' '
                << n(seg.end().real()) << ' ' << n(seg.end().imag()) << ' ' << n(g->segmentStrength(j)) << ' '
                << n(g->transmissivities()[j]) << ' ' << labelText(seg.label()) << '\n';
        }
    } else if (const auto* st = dynamic_cast<const Stream*>(&element)) {
        writeStream(out, *st);
    } else if (const auto* grid = dynamic_cast<const LeakageGrid*>(&element)) {
        writeLeakageGrid(out, *grid);
    } else {
        // A new element type needs a branch here and one in read(). Without the first, saving
        // fails instead of dropping the element silently.
        throw InputError("The " + element.kindName() + " cannot be saved in a solution file.");
    }
}

} // namespace

void SolutionFile::write(const Model& model, const std::filesystem::path& path)
{
    Text out;
    const Aquifer& a = model.aquifer();
    out << kMagic << ' ' << kVersion << '\n';
    out << "title " << labelText(model.title) << '\n';
    out << "basefile " << labelText(model.baseFileName) << '\n';
    out << "origin " << n(model.originX) << ' ' << n(model.originY) << ' ' << model.unitCode << '\n';
    out << "window " << n(model.window.x1) << ' ' << n(model.window.y1) << ' ' << n(model.window.x2) << ' '
        << n(model.window.y2) << '\n';
    out << "time " << n(model.time) << '\n';
    out << "solved " << (model.solved ? 1 : 0) << ' ' << model.iterationsDone << '\n';
    out << "aquifer " << n(a.base) << ' ' << n(a.thickness) << ' ' << n(a.conductivity) << ' ' << n(a.porosity)
        << '\n';
    // The interface belongs to every zone's aquifer as to the model's.
    if (a.interfaceAlpha > 0.0)
        out << "interface " << n(a.interfaceAlpha) << ' ' << n(a.seaLevel) << '\n';
    // Written even when there are no zones, because the line also carries the model's recharge.
    out << "zones " << model.zones.zones().size() << ' ' << n(model.recharge) << '\n';
    for (const AquiferZone& z : model.zones.zones()) {
        // The zone's aquifer fills tokens 2 to 5, so the extraction is token 6, the starting head
        // 7 and the label 8.
        out << "zone " << z.polygon.size() << ' ' << z.aquifer << ' ' << n(z.extraction) << ' '
            << n(z.startHead) << ' ' << labelText(z.label) << '\n';
        writeVertices(out, z.polygon, z.vertexLabels);
    }
    out << "elements " << model.elements().size() << '\n';
    for (const auto& element : model.elements())
        writeElement(out, *element);
    // Marks the file as complete: if it is cut off after its last element, read() misses this
    // line.
    out << "end\n";
    // Only a failure to replace the file gets this message. The InputError for a value that is not
    // finite is thrown earlier and reaches the caller with its own text.
    try {
        replaceFile(path, out.str());
    } catch (const InputError&) {
        throw InputError("Cannot write the solution file " + path.filename().string() + ".");
    }
}

std::unique_ptr<Model> SolutionFile::read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("Cannot open the solution file " + path.filename().string() + ".");
    // The whole text is loaded first because its newlines give the Reader the bound against which
    // it holds the counts in the file. The added 1 allows for a last line without a newline.
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::istringstream file(text);
    Reader r(file, path.filename().string(),
             static_cast<long long>(std::count(text.begin(), text.end(), '\n')) + 1);
    auto model = std::make_unique<Model>();
    r.line(kMagic);
    // Version 1 came before the pieces of a doublet string's edges.
    const bool pieces = r.rest(1) == std::to_string(kVersion);
    // Two versions are accepted: the current one and "1", for which `pieces` is false and doublet
    // strings are read without "breaks" lines.
    if (!pieces && r.rest(1) != "1")
        throw InputError("The solution file " + path.filename().string() + " has version " + r.rest(1)
                         + "; this quarn1 reads version " + std::to_string(kVersion) + ".");
    r.line("title");
    model->title = r.label(1);
    r.line("basefile");
    model->baseFileName = r.label(1);
    r.line("origin");
    model->originX = r.num(1);
    model->originY = r.num(2);
    model->unitCode = r.whole(3, INT_MIN, INT_MAX);
    r.line("window");
    model->window = Window{r.num(1), r.num(2), r.num(3), r.num(4)};
    r.line("time");
    model->time = r.num(1);
    r.line("solved");
    model->solved = r.num(1) != 0.0;
    model->iterationsDone = r.whole(2, 0, INT_MAX);
    r.line("aquifer");
    // A reference into the model, so the interface values set further down reach the model as
    // well.
    Aquifer& a = model->aquiferData();
    a.base = r.num(1);
    a.thickness = r.num(2);
    a.conductivity = r.num(3);
    a.porosity = r.num(4);
    // The negated form refuses NaN too. A porosity of exactly 1 passes.
    if (!(a.thickness > 0.0 && a.conductivity > 0.0 && a.porosity > 0.0 && a.porosity <= 1.0))
        r.damaged("the aquifer's thickness, conductivity and porosity must be above 0");
    // The keyword is left open, as this line may be "interface", "zones" or "elements". `next` is
    // a copy for testing the keyword; the values are read from the Reader's own tokens of the same
    // line.
    std::vector<std::string> next = r.line("");
    if (next[0] == "interface") {
        a.interfaceAlpha = r.num(1);
        a.seaLevel = r.num(2);
        if (!(a.interfaceAlpha > 0.0))
            r.damaged("the interface's density ratio must be above 0");
        // Must come before the zones and elements: aquifer() copies the interface into what it
        // returns, so an aquifer read earlier would keep a density ratio of 0.
        r.setInterface(a.interfaceAlpha, a.seaLevel);
        next = r.line("");
    }
    // Solutions of models without zones may have no zone lines.
    if (next[0] == "zones") {
        const long long zones = r.count(1, 1e7);
        if (zones > r.remainingLines())
            r.damaged("the zone count is larger than the file");
        // Taken before the loop, whose line() calls replace the tokens of the "zones" line.
        model->recharge = r.num(2);
        for (long long i = 0; i < zones; ++i) {
            r.line("zone");
            const long long vertices = r.count(1, 1e7);
            // The solver keeps only zones of three vertices or more.
            if (vertices < 3)
                r.damaged("a zone needs at least three vertices");
            AquiferZone zone;
            zone.aquifer = r.aquifer(2);
            zone.extraction = r.num(6);
            zone.startHead = r.num(7);
            zone.label = r.label(8);
            readVertices(r, vertices, zone.polygon, &zone.vertexLabels);
            model->zones.add(std::move(zone));
        }
        // Makes "elements" the current line, as it already is in a file without zones, so the
        // count below is token 1 either way.
        next = r.line("elements");
    } else if (next[0] != "elements") {
        r.damaged("\"elements\" was expected");
    }
    // Each element takes a line of its own, and "end" follows them.
    const int count = r.whole(1, 0, INT_MAX);
    if (count > r.remainingLines() - 1)
        r.damaged("the element count is larger than the file");
    // Plain pointers, kept for the network while the model owns the elements. Moving a unique_ptr
    // into addElement() leaves the object itself where it is.
    std::vector<Stream*> streams;
    std::vector<LakePolygon*> lakes;
    // Each stream line sets this again, so the last one decides; without streams it stays true.
    bool conjunctive = true;
    for (int i = 0; i < count; ++i) {
        const std::string kind = r.line("")[0];
        if (kind == "doublets") {
            const bool barrier = r.rest(1) == "B";
            const bool closed = r.num(2) != 0.0;
            const int order = static_cast<int>(r.count(3, 6));
            const long long nodes = r.count(4, 1e7);
            const std::string label = r.label(5);
            std::vector<Complex> points;
            std::vector<std::string> labels;
            readVertices(r, nodes, points, &labels);
            // An open string needs two vertices for one edge. This also keeps points.size() - 1
            // below from wrapping round at 0.
            if (points.size() < (closed ? 3u : 2u))
                r.damaged("a doublet string needs more vertices");
            std::vector<std::vector<double>> breaks;
            // A closed string also has an edge from its last vertex to its first: 4 vertices give
            // 4 "breaks" lines when closed and 3 when open.
            if (pieces)
                for (std::size_t e = 0; e < (closed ? points.size() : points.size() - 1); ++e) {
                    breaks.push_back(r.list("breaks", 10000));
                    // Breaks are positions strictly between -1 and 1, in rising order. -0.5 and
                    // 0.25 pass; 0.25 twice does not rise, and 1 lies on the edge's end.
                    for (std::size_t k = 0; k < breaks.back().size(); ++k)
                        if (!(breaks.back()[k] > -1.0 && breaks.back()[k] < 1.0)
                            || (k > 0 && !(breaks.back()[k] > breaks.back()[k - 1])))
                            r.damaged("the breaks of an edge must rise inside it");
                }
            // Built with its breaks, because the number of strengths and heads expected below is
            // asked from the finished string.
            auto d = std::make_unique<DoubletString>(barrier ? DoubletString::Kind::Barrier
                                                             : DoubletString::Kind::Inhomogeneity,
                                                     points, closed, order, labels, label, breaks);
            if (barrier) {
                r.line("wall");
                DoubletString::Wall w;
                w.conductivity = r.num(1);
                w.thickness = r.num(2);
                w.porosity = r.num(3);
                w.bottom = r.num(4);
                w.aquifer = r.aquifer(5);
                d->setWall(w, 0.0);
            } else {
                r.line("sides");
                // Four tokens for each side: the left aquifer is 1 to 4, the right one 5 to 8.
                d->setSides(DoubletString::Sides{r.aquifer(1), r.aquifer(5)}, 0.0);
            }
            // Files of version 1 hold the strengths in another order, so they go in through
            // setStrengthsNodesFirst() instead of being assigned directly.
            if (pieces)
                d->strengths() = r.numbers("strengths", d->strengths().size());
            else
                d->setStrengthsNodesFirst(r.numbers("strengths", d->strengths().size()));
            d->setHeads(r.numbers("heads", d->heads().size()));
            model->addElement(std::move(d));
        } else if (kind == "lakepolygon") {
            const long long vertices = r.count(1, 1e7);
            const Aquifer aquifer = r.aquifer(2);
            const double recharge = r.num(6);
            const double lambda = r.num(7);
            const double extraction = r.num(8);
            const double stagePotential = r.num(9);
            const double linearised = r.num(10);
            const double balanceInflow = r.num(11);
            const long long ratingCount = r.count(12, 1e7);
            const std::string label = r.label(13);
            // Only the rating count needs a test here, since readVertices() makes the same test
            // for the vertex count.
            if (ratingCount > r.remainingLines())
                r.damaged("the lake's rating count is wrong");
            std::vector<std::pair<double, double>> rating = readRating(r, ratingCount);
            std::vector<Complex> points;
            readVertices(r, vertices, points, nullptr);
            if (points.size() < 3)
                r.damaged("a lake polygon needs three vertices");
            auto lake = std::make_unique<LakePolygon>(points, label, aquifer, recharge, lambda, 0.0);
            // The same order as in writeElement(): the extraction first, then the stage's
            // potential.
            lake->strengths() = {extraction, stagePotential};
            lake->setLinearisedPotential(linearised);
            lake->setBalanceInflow(balanceInflow);
            lake->setRating(RatingTable(std::move(rating)));
            // The pointer is taken before the move, after which `lake` is empty.
            lakes.push_back(lake.get());
            model->addElement(std::move(lake));
        } else if (kind == "areasink") {
            const long long vertices = r.count(1, 1e7);
            const double extraction = r.num(2);
            const std::string label = r.label(3);
            std::vector<Complex> points;
            readVertices(r, vertices, points, nullptr);
            model->addElement(std::make_unique<AreaSink>(points, extraction, label));
        } else if (kind == "arearecharge") {
            model->addElement(std::make_unique<AreaRecharge>(r.num(1), Complex(r.num(2), r.num(3))));
        } else if (kind == "uniflow") {
            model->addElement(std::make_unique<UniformFlow>(r.num(1), r.num(2), Complex(r.num(3), r.num(4))));
        } else if (kind == "reference") {
            auto ref = std::make_unique<ReferencePoint>(Complex(r.num(1), r.num(2)), r.num(3));
            // The constructor gets the given head; the saved strength is put back separately.
            ref->strengths()[0] = r.num(4);
            model->addElement(std::move(ref));
        } else if (kind == "well") {
            const Well::Kind k = r.rest(1) == "H" ? Well::Kind::Head : Well::Kind::Discharge;
            auto well = std::make_unique<Well>(k, Complex(r.num(2), r.num(3)), r.num(4), r.num(5), r.label(7));
            // Token 5 is the given value and token 6 the discharge at the time of saving, which
            // replaces the strength that the constructor left.
            well->strengths()[0] = r.num(6);
            model->addElement(std::move(well));
        } else if (kind == "ppwell") {
            const Well::Kind k = r.rest(1) == "H" ? Well::Kind::Head : Well::Kind::Discharge;
            if (!(r.num(4) > 0.0))
                r.damaged("a partially penetrating well needs a radius above 0");
            // The aquifer's base and thickness are not on the well's line. They come from the
            // model, whose "aquifer" line has been read by now.
            auto well = std::make_unique<PPWell>(k, Complex(r.num(2), r.num(3)), r.num(4), r.num(5), r.num(7),
                                                 r.num(8), model->aquifer().base, model->aquifer().thickness,
                                                 r.label(9));
            well->strengths()[0] = r.num(6);
            model->addElement(std::move(well));
        } else if (kind == "twell") {
            if (!(r.num(6) > 0.0) || !(r.num(7) > 0.0))
                r.damaged("a transient well needs a storage coefficient and a transmissivity above 0");
            auto well = std::make_unique<TheisWell>(Complex(r.num(1), r.num(2)), r.num(3), r.num(4), r.num(5),
                                                    r.num(6), r.num(7), r.label(8));
            // The line holds no current time; the model's, read before the elements, is used.
            well->setTime(model->time);
            model->addElement(std::move(well));
        } else if (kind == "sinkdisc") {
            const SinkDisc::Kind k = r.rest(1) == "H" ? SinkDisc::Kind::Head : SinkDisc::Kind::Discharge;
            if (!(r.num(4) > 0.0))
                r.damaged("a sink disc needs a radius above 0");
            auto disc = std::make_unique<SinkDisc>(k, Complex(r.num(2), r.num(3)), r.num(4), r.num(5), r.label(7));
            // Without this a head disc would keep the strength 0 from its constructor instead of
            // its solved rate.
            disc->strengths()[0] = r.num(6);
            model->addElement(std::move(disc));
        } else if (kind == "linesink") {
            const std::string k = r.rest(1);
            // 'H' and 'R' are looked for by name; another letter, such as the 'D' that is written,
            // gives Discharge.
            const LineSink::Kind lk = k == "H"   ? LineSink::Kind::Head
                                      : k == "R" ? LineSink::Kind::Drain
                                                 : LineSink::Kind::Discharge;
            LineSink::Bed bed{r.num(7), r.num(8), r.num(9), r.whole(10, INT_MIN, INT_MAX)};
            // Refused only if both coordinates agree: a segment from (3, 0) to (3, 5) passes.
            if (r.num(2) == r.num(4) && r.num(3) == r.num(5))
                r.damaged("a line-sink segment needs two different end points");
            auto sink = std::make_unique<LineSink>(lk, Complex(r.num(2), r.num(3)), Complex(r.num(4), r.num(5)),
                                                   r.num(6), bed, r.label(15));
            sink->strengths()[0] = r.num(11);
            sink->setState(LineSink::State{r.num(12), r.num(13) != 0.0, r.num(14) != 0.0});
            model->addElement(std::move(sink));
        } else if (kind == "gallery") {
            const int segmentCount = r.whole(2, 1, INT_MAX);
            // Each segment takes a line, and the 1 taken off leaves room for "end".
            if (segmentCount > r.remainingLines() - 1)
                r.damaged("the gallery's segment count is larger than the file");
            LineSink::Bed bed{r.num(3), r.num(4), r.num(5), r.whole(6, INT_MIN, INT_MAX)};
            auto gallery = std::make_unique<Gallery>(r.num(1), bed);
            // Read now because the segment lines replace the header's tokens, but added to the
            // strengths only after the loop.
            const double potential = r.num(7);
            std::vector<double> strengths;
            std::vector<double> transmissivities;
            for (int j = 0; j < segmentCount; ++j) {
                r.line("segment");
                if (r.num(1) == r.num(3) && r.num(2) == r.num(4))
                    r.damaged("a gallery segment needs two different end points");
                gallery->addSegment(Complex(r.num(1), r.num(2)), Complex(r.num(3), r.num(4)), r.label(7));
                strengths.push_back(r.num(5));
                transmissivities.push_back(r.num(6));
            }
            // The potential follows the segment strengths, so 3 segments give 4 strengths.
            strengths.push_back(potential);
            gallery->strengths() = strengths;
            gallery->setTransmissivities(transmissivities);
            model->addElement(std::move(gallery));
        } else if (kind == "leakagegrid") {
            model->addElement(readLeakageGrid(r));
        } else if (kind == "stream") {
            auto stream = readStream(r, conjunctive);
            streams.push_back(stream.get());
            model->addElement(std::move(stream));
        } else {
            r.damaged("an element line was expected");
        }
    }
    // Also finds an element count that is too small: the next line is then another element and not
    // "end".
    r.line("end");
    // The network is made last because its constructor takes the full lists of streams and lakes.
    // All of them share this one object through the shared_ptr.
    if (!streams.empty() || !lakes.empty()) {
        auto network = std::make_shared<StreamNetwork>(streams, lakes);
        network->setConjunctive(conjunctive);
        for (Stream* stream : streams)
            stream->setNetwork(network);
        for (LakePolygon* lake : lakes)
            lake->setNetwork(network);
    }
    return model;
}

} // namespace quarn::engine
