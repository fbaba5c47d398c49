/*
 * Models built by hand are saved with SolutionFile::write and loaded with SolutionFile::read, then
 * compared by bits or by the exact text on disk; no solver runs, so strengths and states are
 * simply set. Handwritten texts go to the reader alone, to pin the exact wording and line number
 * of its refusals. Models holding an infinity or a NaN go to the writer, which must throw and
 * leave nothing behind. The tests share no state: each works in its own temporary folder, which is
 * removed when its QTemporaryDir goes out of scope.
 */
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Script.h"
#include "solver/SinkDisc.h"
#include "solver/SolutionFile.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <fstream>
#include <iterator>

using namespace quarn::engine;

namespace {

// Compares representations, not values: 0.0 and -0.0 differ here although == calls them equal, and
// a NaN matches a NaN with the same bits.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Every double comes back bit for bit, with the nonlinear state, so a regrid
// of a saved solution reproduces the solved field exactly.
TEST(SolutionFile, RoundTripIsExact)
{
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/base.SOL";
    Model model;
    // The second value is the thickness and the third the conductivity, as the checks after
    // reading show. 1/3 has no exact binary or short decimal form, so a writer that rounds its
    // digits would change it.
    model.aquiferData() = Aquifer{0.1, 1.0 / 3.0, 12.345678901234567, 0.2};
    model.title = "base";
    model.originX = 1000.5;
    model.window = Window{0.0, 0.0, 1000.0, 500.0};
    model.solved = true;
    model.iterationsDone = 4;
    // The order of the addElement calls matters: the checks below find the drain at index 3, the
    // gallery at 4 and the disc at 5. The -1e-17 beside 0.1 would become zero in a fixed number of
    // decimals.
    model.addElement(std::make_unique<UniformFlow>(0.1, -1e-17, Complex(3.0, 4.0)));
    auto reference = std::make_unique<ReferencePoint>(Complex(1.0 / 7.0, 2.0), 15.0);
    reference->strengths()[0] = 123.456789012345678;
    model.addElement(std::move(reference));
    auto well = std::make_unique<Well>(Well::Kind::Head, Complex(5.0, 6.0), 0.3, 12.5, "WL_000042");
    well->strengths()[0] = -108.04519;
    model.addElement(std::move(well));
    auto drain = std::make_unique<LineSink>(LineSink::Kind::Drain, Complex(0.1, 0.2), Complex(0.3, 0.7), 15.0,
                                            LineSink::Bed{2.5, 10.0, 1.0, 1}, "LS_000012_0200");
    // Close to the small end of the double range but still a normal number, so it survives only if
    // the exponent is written and read in full.
    drain->strengths()[0] = 3.0e-300;
    // The first value is the transmissivity and the second the dry flag; both are set away from
    // zero and false so that a state lost in the file shows up.
    drain->setState(LineSink::State{43.21, true, false});
    model.addElement(std::move(drain));
    auto gallery = std::make_unique<Gallery>(750.5, LineSink::Bed{1.0, 2.0, 0.0, 0});
    gallery->addSegment(Complex(0, 0), Complex(100, 0), "LS_000020_0002");
    gallery->addSegment(Complex(100, 0), Complex(200, 0.1), "LS_000020_0003");
    // Two segments go with three strengths and two transmissivities, so the file has to keep two
    // lists of different length for one element.
    gallery->strengths() = {1.0 / 3.0, 2.0 / 3.0, 99.125};
    gallery->setTransmissivities({0.1, 0.2});
    model.addElement(std::move(gallery));
    auto disc = std::make_unique<SinkDisc>(SinkDisc::Kind::Head, Complex(40.0, -3.0), 25.0 / 3.0, 11.5, "WL_000043");
    disc->strengths()[0] = 1.0 / 3000.0;
    model.addElement(std::move(disc));
    SolutionFile::write(model, path);

    const auto back = SolutionFile::read(path);
    EXPECT_TRUE(sameBits(back->aquifer().thickness, 1.0 / 3.0));
    EXPECT_TRUE(sameBits(back->aquifer().conductivity, 12.345678901234567));
    EXPECT_EQ(back->title, "base");
    EXPECT_EQ(back->iterationsDone, 4);
    // An ASSERT, because the code below indexes elements 0 to 5; on a wrong count the test ends
    // here instead of reading past the end.
    ASSERT_EQ(back->elements().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t p = 0; p < model.elements()[i]->strengths().size(); ++p)
            EXPECT_TRUE(sameBits(back->elements()[i]->strengths()[p], model.elements()[i]->strengths()[p]));
    // The cast gives null if the element came back as another type, and the ASSERT after it stops
    // the test before the pointer is used.
    const auto* sink = dynamic_cast<const LineSink*>(back->elements()[3].get());
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->kind(), LineSink::Kind::Drain);
    EXPECT_EQ(sink->label(), "LS_000012_0200");
    EXPECT_TRUE(sink->state().dry);
    EXPECT_EQ(sink->state().transmissivity, 43.21);
    const auto* g = dynamic_cast<const Gallery*>(back->elements()[4].get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->discharge(), 750.5);
    EXPECT_EQ(g->segments()[1].label(), "LS_000020_0003");
    EXPECT_EQ(g->transmissivities(), (std::vector<double>{0.1, 0.2}));
    const auto* d = dynamic_cast<const SinkDisc*>(back->elements()[5].get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind(), SinkDisc::Kind::Head);
    EXPECT_TRUE(sameBits(d->radius(), 25.0 / 3.0));
    EXPECT_EQ(d->value(), 11.5);
    EXPECT_EQ(d->label(), "WL_000043");
    // The last point lies about 2.24 from the disc's centre (40, -3), inside its radius of 8.33;
    // the other two lie outside, so the disc's field is compared on both sides of its edge.
    for (const Complex p : {Complex(1, 1), Complex(-50, 20), Complex(42.0, -2.0)})
        EXPECT_TRUE(sameBits(back->potential(p), model.potential(p)));
}

TEST(SolutionFile, RefusesOtherVersionsAndDamagedFiles)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c :
         {Case{"QUARN1-SOLUTION 9\n", "The solution file x.SOL has version 9; this quarn1 reads version 2."},
          Case{"QUARN1-SOLUTION 1\ntitle :a\n", "The solution file x.SOL is damaged at its line 3: it ends early."},
          Case{"something else\n", "The solution file x.SOL is damaged at its line 1: \"QUARN1-SOLUTION\" was expected."}}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before read opens it.
        std::ofstream(folder + "/x.SOL", std::ios::binary) << c.text;
        try {
            SolutionFile::read(folder + "/x.SOL");
            // Reached only if read accepts the text. It records the failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(SolutionFile::read(folder + "/missing.SOL"), InputError);
}

// Counts and codes are range-checked before they become integers, and a
// count larger than the file can hold is refused before anything is built.
TEST(SolutionFile, RefusesCountsBeyondTheFileAndOutOfRange)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    auto file = [](const std::string& origin, const std::string& solved, const std::string& aquifer,
                   const std::string& rest) {
        return "QUARN1-SOLUTION 1\ntitle :a\nbasefile :a\norigin 0 0 " + origin + "\nwindow 0 0 1 1\ntime 0\nsolved "
               + solved + "\naquifer " + aquifer + "\n" + rest;
    };
    const std::string ok = "0 10 5 0.3";
    struct Case {
        // Owns its text, because file() returns a temporary string that a plain pointer would
        // outlive.
        std::string text;
        const char* message;
    };
    // Each case spoils one thing in an otherwise plausible file. 1e300 is a valid double that no
    // int can hold, so it fails the range check. 2147483647 is the largest int and passes that
    // check, so only the comparison with the file's size stops it. The zone cases declare zero and
    // two vertices, both below the minimum of three.
    const Case cases[] = {
        {file("1e300", "1 3", ok, "elements 0\nend\n"),
         "The solution file x.SOL is damaged at its line 4: \"1e300\" is not a whole number from -2147483648 to "
         "2147483647."},
        {file("2", "1 -5", ok, "elements 0\nend\n"),
         "The solution file x.SOL is damaged at its line 7: \"-5\" is not a whole number from 0 to 2147483647."},
        {file("2", "1 3", "0 10 0 0.3", "elements 0\nend\n"),
         "The solution file x.SOL is damaged at its line 8: the aquifer's thickness, conductivity and porosity "
         "must be above 0."},
        {file("2", "1 3", ok, "elements 2147483647\nend\n"),
         "The solution file x.SOL is damaged at its line 9: the element count is larger than the file."},
        {file("2", "1 3", ok, "elements 1e300\nend\n"),
         "The solution file x.SOL is damaged at its line 9: \"1e300\" is not a whole number from 0 to 2147483647."},
        {file("2", "1 3", ok, "elements 1\ngallery 300 2147483647 1 2 0 0 5\nsegment 0 0 1 0 1 1 :a\nend\n"),
         "The solution file x.SOL is damaged at its line 10: the gallery's segment count is larger than the file."},
        {file("2", "1 3", ok, "elements 1\nlinesink H 1 2 1 2 5 0 0 0 0 0 0 0 0 :a\nend\n"),
         "The solution file x.SOL is damaged at its line 10: a line-sink segment needs two different end points."},
        // Found by fuzzing: a zone without vertices was read past its end.
        {file("2", "1 3", ok, "zones 1 0\nzone 0 0 10 5 0.3 0 1 :a\nelements 0\nend\n"),
         "The solution file x.SOL is damaged at its line 10: a zone needs at least three vertices."},
        {file("2", "1 3", ok, "zones 1 0\nzone 2 0 10 5 0.3 0 1 :a\nvertex 0 0 :b\nvertex 1 0 :c\nelements 0\nend\n"),
         "The solution file x.SOL is damaged at its line 10: a zone needs at least three vertices."},
    };
    for (const Case& c : cases) {
        std::ofstream(folder + "/x.SOL", std::ios::binary | std::ios::trunc) << c.text;
        try {
            SolutionFile::read(folder + "/x.SOL");
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A solution with a value that is not a finite number is not saved (the
// next regrid would load garbage), and no partial file is left.
TEST(SolutionFile, NonFiniteValuesAreNotSaved)
{
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/base.SOL";
    Model model;
    model.solved = true;
    auto reference = std::make_unique<ReferencePoint>(Complex(0.0, 0.0), 15.0);
    // Set by hand, since the writer must refuse the value wherever it came from.
    reference->strengths()[0] = std::numeric_limits<double>::infinity();
    model.addElement(std::move(reference));
    try {
        SolutionFile::write(model, path);
        ADD_FAILURE() << "written";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "The solution holds a value that is not a finite number (Inf): it is not saved.");
    }
    // Checking the whole folder, not just the target path, also catches a leftover temporary file
    // under any name.
    EXPECT_TRUE(std::filesystem::is_empty(path.parent_path()));
}

namespace {

// Line sinks of every kind and wells, with values that need all seventeen
// digits.
std::unique_ptr<Model> largeModel()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.5, 30.0, 12.5, 0.25};
    model->title = "large";
    model->solved = true;
    // The remainder of i by 4 picks the element: 0, 1 and 2 give head, discharge and drain sinks,
    // 3 gives a well. That makes 300 sinks and 100 wells, the wells alternating between head (3,
    // 11, ...) and discharge (7, 15, ...). The expected lines in the test below are worked out
    // from these formulas, so a change here changes them too.
    for (int i = 0; i < 400; ++i) {
        const double x = 10.0 * i + 1.0 / 3.0;
        if (i % 4 == 3) {
            auto well = std::make_unique<Well>(i % 8 == 3 ? Well::Kind::Head : Well::Kind::Discharge,
                                               Complex(x, -7.0 / 3.0), 0.3, 100.0 / 7.0,
                                               "WL_" + std::to_string(i));
            well->strengths()[0] = 1.0 / (i + 1);
            model->addElement(std::move(well));
            continue;
        }
        const LineSink::Kind kind = i % 4 == 0 ? LineSink::Kind::Head
                                    : i % 4 == 1 ? LineSink::Kind::Discharge
                                                 : LineSink::Kind::Drain;
        auto sink = std::make_unique<LineSink>(kind, Complex(x, 0.1), Complex(x + 5.0, 2.0 / 3.0), 40.0 + i / 9.0,
                                               LineSink::Bed{2.5, 8.0, 1.0, 1}, "LS_" + std::to_string(i) + "_0");
        sink->strengths()[0] = -1.0 / (i + 3);
        // The two flags follow different periods, so all four combinations occur: both set at i =
        // 0, neither at 1, only the first at 5, only the second at 6.
        sink->setState(LineSink::State{i / 7.0, i % 5 == 0, i % 6 == 0});
        model->addElement(std::move(sink));
    }
    return model;
}

std::string fileText(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are stored, so a comparison with "\n" means the same on
    // each platform.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Every line sink and well of a large solution on its own line, in the
// file's layout; the first value that cannot be saved in the file's order
// is the one reported, and no file or temporary file is left.
TEST(SolutionFile, LineSinksAndWellsInTheirLayout)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const auto model = largeModel();
    SolutionFile::write(*model, folder + "/large.SOL");
    const std::string text = fileText(folder + "/large.SOL");
    // Each fragment starts and ends with a line break, so it matches complete lines only. For i =
    // 1 the sink runs from x = 10 + 1/3 to 15 + 1/3, its level is 40 + 1/9, its strength -1/4, its
    // transmissivity 1/7 and both flags are 0. Numbers appear without padding, as in 40 or 0.1,
    // yet with up to seventeen digits where needed.
    for (const char* line :
         {"\nelements 400\nlinesink H 0.3333333333333333 0.1 5.333333333333333 0.6666666666666666 40 2.5 8 1 1 "
          "-0.3333333333333333 0 1 1 :LS_0_0\n",
          "\nlinesink D 10.333333333333334 0.1 15.333333333333334 0.6666666666666666 40.111111111111114 2.5 8 1 1 "
          "-0.25 0.14285714285714285 0 0 :LS_1_0\n",
          "\nlinesink R 20.333333333333332 0.1 25.333333333333332 0.6666666666666666 40.22222222222222 2.5 8 1 1 "
          "-0.2 0.2857142857142857 0 0 :LS_2_0\n",
          "\nwell H 30.333333333333332 -2.3333333333333335 0.3 14.285714285714286 0.25 :WL_3\n",
          "\nwell D 70.33333333333333 -2.3333333333333335 0.3 14.285714285714286 0.125 :WL_7\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.substr(text.size() - 5), "\nend\n");
    const auto back = SolutionFile::read(folder + "/large.SOL");
    ASSERT_EQ(back->elements().size(), 400u);
    // The last element has i = 399, a well of strength 1/400; finding it at the end shows that the
    // order held through the whole file.
    EXPECT_TRUE(sameBits(back->elements()[399]->strengths()[0], 1.0 / 400));

    // Two different bad values tell which one was reported: element 21 comes before 390, so the
    // message must name Inf and not the NaN.
    model->elements()[21]->strengths()[0] = std::numeric_limits<double>::infinity();
    model->elements()[390]->strengths()[0] = std::numeric_limits<double>::quiet_NaN();
    try {
        SolutionFile::write(*model, folder + "/bad.SOL");
        ADD_FAILURE() << "written";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "The solution holds a value that is not a finite number (Inf): it is not saved.");
    }
    // The folder still holds large.SOL from the first half, so the absence of both names is
    // checked one by one.
    EXPECT_FALSE(std::filesystem::exists(folder + "/bad.SOL"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/bad.SOL.tmp"));
}
