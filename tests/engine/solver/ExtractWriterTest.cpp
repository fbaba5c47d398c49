// The element sections of the extract file: made in pieces on a pool, they
// are the text one thread writes, and a result that cannot be written fails
// the file with the first such value in the file's order.
#include "solver/ExtractWriter.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace quarn::engine;

namespace {

// Enough wells and line sinks of every kind for the sections to be written
// in pieces; strengths as a solve might leave them.
std::unique_ptr<Model> sectionModel()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->title = "sections";
    for (int i = 0; i < 300; ++i) {
        const double x = 37.0 * i + 0.125;
        if (i % 3 == 0) {
            auto well = std::make_unique<Well>(i % 6 == 0 ? Well::Kind::Head : Well::Kind::Discharge,
                                               Complex(x, 500.0), 0.3, 40.0, "WQ" + std::to_string(i));
            well->strengths()[0] = 2.0 + i / 100.0;
            model->addElement(std::move(well));
            continue;
        }
        const LineSink::Kind kind = i % 3 == 1 ? LineSink::Kind::Head
                                    : i % 9 == 2 ? LineSink::Kind::Drain
                                                 : LineSink::Kind::Discharge;
        auto sink = std::make_unique<LineSink>(kind, Complex(x, 0.0), Complex(x + 20.0, 5.0), 45.0 - i / 50.0,
                                               LineSink::Bed{2.0, 8.0, 1.0, 1}, "LS_" + std::to_string(i) + "_0");
        sink->strengths()[0] = 0.001 * (i % 7) - 0.002;
        model->addElement(std::move(sink));
    }
    return model;
}

ExtractAction everySection()
{
    ExtractAction request;
    request.requests = {ElementRequest::WellDischarge, ElementRequest::WellHead, ElementRequest::LineSinkDischarge,
                        ElementRequest::LineSinkHead};
    return request;
}

} // namespace

TEST(ExtractWriter, PiecesOnThePoolMakeTheSameText)
{
    ThreadPool pool(4);
    const auto model = sectionModel();
    const std::string one = ExtractWriter::text(*model, everySection(), nullptr);
    EXPECT_EQ(ExtractWriter::text(*model, everySection(), &pool), one);
    EXPECT_EQ(one.rfind("* quarn1 extract file of sections\r\n! discharge specified wells\r\n", 0), 0u);
    // A discharge-specified segment's record: its ends and its strength.
    EXPECT_NE(one.find("\r\n! discharge specified line sinks\r\n  185.125000000, 0.00000000000, 205.125000000,"
                       " 5.00000000000, 0.00300000000,LS_5_0\r\n"),
              std::string::npos);
    for (const char* section : {"! head specified wells\r\n", "! head specified line sinks\r\n", "! drains\r\n",
                                "! galleries\r\n"})
        EXPECT_NE(one.find(section), std::string::npos) << section;
}

TEST(ExtractWriter, FirstUnwritableResultInTheFilesOrderFailsIt)
{
    ThreadPool pool(4);
    auto model = sectionModel();
    ExtractAction request;
    request.requests = {ElementRequest::LineSinkDischarge};
    // The 10th and the 60th discharge-specified segments.
    int seen = 0;
    for (const auto& element : model->elements())
        if (auto* s = dynamic_cast<LineSink*>(element.get()); s && s->kind() == LineSink::Kind::Discharge) {
            ++seen;
            if (seen == 10)
                s->strengths()[0] = 1e120;
            else if (seen == 60)
                s->strengths()[0] = -3e150;
        }
    ASSERT_GT(seen, 60);
    for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
        try {
            ExtractWriter::text(*model, request, p);
            ADD_FAILURE() << "written";
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), "A result of the extract file, 1.0000000E+120, is not a finite number or is too "
                                   "large to write: the model's values overflow.");
        }
    }
}

// The inhomogeneity and slurry-wall sections hold to the same rule as the
// others: a zone's value that cannot be written fails the file rather than
// reaching the readers as text they take for a number.
TEST(ExtractWriter, UnwritableValueOfAnInhomogeneityFailsIt)
{
    Model model;
    model.aquiferData() = Aquifer { 0.0, 60.0, 15.0, 0.25 };
    AquiferZone zone;
    zone.label = "IN_000007_0000";
    zone.polygon = { Complex(0.0, 0.0), Complex(100.0, 0.0), Complex(100.0, 100.0), Complex(0.0, 100.0) };
    zone.vertexLabels = { "V1", "V2", "V3", "V4" };
    zone.aquifer = Aquifer { 0.0, 60.0, 1e120, 0.25 };
    model.zones.add(zone);
    ExtractAction request;
    request.requests = { ElementRequest::Inhomogeneity };
    try {
        ExtractWriter::text(model, request);
        ADD_FAILURE() << "written";
    } catch (const InputError &e) {
        EXPECT_STREQ(e.what(),
            "A result of the extract file, 1.0000000E+120, is not a finite number or is too "
            "large to write: the model's values overflow.");
    }
}
