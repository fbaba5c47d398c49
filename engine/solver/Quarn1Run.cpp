/*
 * Runs one command file of the analytic element solver from reading it to the exit status. The
 * file is parsed into a script, the model is built from its setup, and the script's actions are
 * then performed in order by overloads chosen by action type. These share one model, so an action
 * that reports results needs a solve or a loaded solution before it. Messages and warnings gather
 * in memory and reach the logs only at the end of the run. Errors are thrown from anywhere, caught
 * in one place and turned into QUARN.OPS, the logs and status 1.
 */
#include "solver/Quarn1Run.h"

#include "solver/AreaSink.h"
#include "solver/CommandParser.h"
#include "solver/CouplingRun.h"
#include "solver/DenseLU.h"
#include "solver/ControlTables.h"
#include "solver/ExtractWriter.h"
#include "solver/Gallery.h"
#include "solver/LakePolygon.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/PolygonBuilder.h"
#include "solver/PathlineFile.h"
#include "solver/ReferencePoint.h"
#include "solver/RunFiles.h"
#include "solver/Script.h"
#include "solver/SolutionFile.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/ThreadPool.h"
#include "solver/Tracer.h"
#include "solver/UniformFlow.h"
#include "solver/PPWell.h"
#include "solver/SinkDisc.h"
#include "solver/TheisWell.h"
#include "solver/Well.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::engine {

namespace fs = std::filesystem;

namespace {

// Line end of the logs, the echo and QUARN.OPS, the same on every platform. The size reserved for
// the echo counts two characters per line for it.
constexpr const char* kEol = "\r\n";

std::string lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An extension needs at least one character before its dot, one after it, and no slash behind it.
// "run.dat" has one; ".dat", "run." and "v1.2/run" have none. A name such as "run1.5" counts as
// having the extension "5" and so gets no default added.
bool hasExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < name.size()
           && name.find('/', dot) == std::string::npos;
}

// The extension is passed with its dot and is only a default: "heads" with ".HGR" becomes
// "heads.HGR", while "heads.txt" stays as the command file gave it.
std::string withExtension(const std::string& name, const std::string& extension)
{
    return hasExtension(name) ? name : name + extension;
}

// Replaces a text file of the run folder. A name that is no run file name throws InputError with
// the message alone, so the caller's command line is not part of it.
void writeText(const fs::path& folder, const std::string& name, const std::string& text)
{
    if (!isRunFileName(name))
        throw InputError(runFileNameProblem(name));
    // A file of the same name in another letter case is the same run file.
    const fs::path existing = findFileNoCase(folder, name);
    // findFileNoCase returns the plain path both when that file exists and when nothing matches,
    // so the names differ only if a file in another spelling was found. For "heads.hgr" beside
    // "HEADS.HGR" the old one goes first, or a later lookup could meet two files for one name. A
    // failed removal is ignored and the write goes on.
    std::error_code ec;
    if (existing.filename() != fs::path(name).filename())
        fs::remove(existing, ec);
    replaceFile(folder / name, text);
}

// The first value of a result that cannot be written as a number, or none.
std::optional<std::size_t> firstUnwritable(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!isWritable(values[i]))
            return i;
    return std::nullopt;
}

// Whether the command file's model will likely be solved with the dense
// factorisation of the linear-algebra library, judged from what was read:
// its unknowns are about the head-specified segments, wells and discs and
// the vertices of polygons, and the solver's own rule tells which path
// such a system takes.  The library then loads while the model is built and
// filled in.  Only a guess: a wrong one loads it in the background for
// nothing, or leaves the load to the solve.
bool likelyDense(const Script& script)
{
    // Without a solve action or a model in the file there is nothing to factorise, so loading the
    // library would gain nothing.
    const bool solves = std::any_of(script.actions.begin(), script.actions.end(),
                                    [](const Action& a) { return std::holds_alternative<SolveAction>(a); });
    if (!solves || !script.setup.definesModel())
        return false;
    const ModelSetup& setup = script.setup;
    std::size_t sources = 0;
    // A line sink given by its discharge has a known strength and adds no unknown; the other kinds
    // add one each.
    for (const LineSinkSpec& sink : setup.lineSinks)
        sources += sink.kind != LineSink::Kind::Discharge ? 1 : 0;
    // A stream of n vertices has n - 1 segments. The test for more than one vertex also keeps the
    // unsigned subtraction from wrapping round to a huge count when the list is empty.
    for (const StreamSpec& stream : setup.streams)
        sources += stream.vertices.size() > 1 ? stream.vertices.size() - 1 : 0;
    for (const WellSpec& well : setup.wells)
        sources += well.kind == Well::Kind::Head ? 1 : 0;
    for (const PPWellSpec& well : setup.ppWells)
        sources += well.kind == Well::Kind::Head ? 1 : 0;
    std::size_t others = 0;
    for (const SinkDiscSpec& disc : setup.sinkDiscs)
        others += disc.kind == SinkDisc::Kind::Head ? 1 : 0;
    for (const InhomogeneitySpec& zone : setup.inhomogeneities)
        others += zone.vertices.size();
    for (const BarrierSpec& barrier : setup.barriers)
        others += barrier.vertices.size();
    // Sources are counted apart because the solver's rule looks at their number as well as at the
    // total. With 300 head-specified line sinks and one polygon of 12 vertices it is asked about
    // 312 unknowns, 300 of them sources.
    const std::size_t unknowns = sources + others;
    return unknowns >= static_cast<std::size_t>(DenseLU::libraryFrom()) && !Solver::solvesIteratively(unknowns, sources);
}

// The lines of a file, split where getline splits them, without their line
// ends ("\r" of a file written on Windows included).  The file is read in
// one piece into a buffer of its size: a stream read line by line, and
// every page a growing buffer touches, cost more than the parse.  Nothing
// when the file cannot be opened or a read fails: what was read of it is
// not the file, and parsing it would blame its text for the fault.
std::optional<std::vector<std::string>> readLines(const fs::path& path)
{
    std::vector<std::string> lines;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The size is only a first guess for the buffer. If fstat fails or reports 0, the text starts
    // empty and the loop below grows it from 4096 bytes.
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    // The buffer is made larger than what it holds before each read, so a read never asks for 0
    // bytes and a result of 0 can only mean the end of the file. A file of 10000 bytes fills its
    // buffer, which then doubles to 20000 for the last read that finds nothing.
    for (;;) {
        // A file that grew since fstat is read to its end all the same.
        if (have == text.size())
            text.resize(std::max<std::size_t>(2 * text.size(), 4096));
        const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
        // A signal interrupted the read before it delivered anything; that is no fault of the
        // file, so the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // Cuts off the unused end of the buffer, which would otherwise be parsed as a line of null
    // characters.
    text.resize(have);
    // One line per line feed and one more for a last line without one, so the vector does not have
    // to grow while it is filled.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t at = 0;
    // An empty line is kept, which keeps line numbers right, but a line feed at the very end
    // starts no further line. The text "a\r\n\nb\n" gives "a", "" and "b".
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        // Takes off every carriage return directly before the line end; one in the middle of a
        // line stays part of it.
        while (end > at && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, at, end - at);
        at = next;
    }
    return lines;
}

// The state that the actions of one run share. It serves a single execute: messages and warnings
// are only ever appended, so a second call would carry the text of the first into its logs.
class Run {
public:
    Run(fs::path folder, std::vector<std::string> args, unsigned threads)
        : mFolder(std::move(folder)), mArgs(std::move(args)), mPool(threads)
    {
    }

    // Returns 0 for a finished run and 1 after any error. An InputError brings its own line and
    // file; the other errors are placed at the line of the action being performed. The handler for
    // bad_alloc has to stand before the one for std::exception, its base class, or a lack of
    // memory would be reported as an internal error. Files written by earlier actions stay.
    int execute()
    {
        try {
            start();
            // The type of the action picks the perform overload, so a new kind of action without
            // an overload does not compile here.
            for (const Action& action : mScript.actions)
                std::visit([this](const auto& a) { perform(a); }, action);
            finish();
            return 0;
        } catch (const InputError& e) {
            fatal(e.what(), e.line(), e.lineText(), e.fileName());
        } catch (const SolveError& e) {
            fatal(e.what(), mCurrentLine, lineText(mCurrentLine), {});
        } catch (const std::bad_alloc&) {
            fatal("Not enough memory for this model.", mCurrentLine, lineText(mCurrentLine), {});
        } catch (const std::exception& e) {
            fatal(std::string("Internal error: ") + e.what(), mCurrentLine, lineText(mCurrentLine), {});
        }
        return 1;
    }

private:
    std::string lineText(int line) const
    {
        return line > 0 && line <= static_cast<int>(mScript.lines.size())
                   ? mScript.lines[static_cast<std::size_t>(line - 1)]
                   : std::string();
    }

    // Only appends to memory; writeLogs puts the text on disk at the end of the run.
    void message(const std::string& text) { mMessages += text + kEol; }
    void warning(const std::string& text)
    {
        // The text is kept twice: bare for the error log, and with "Warning: " before it in the
        // message log, where it stands among the ordinary messages.
        mWarnings += text + kEol;
        message("Warning: " + text);
    }

    // Reads the command file and builds its model. The control tables are read before the model,
    // and a file that only loads a solution leaves the model null until its load action.
    void start()
    {
        if (mArgs.size() < 2)
            throw InputError("Usage: quarn1 <model size> <base name or command file>.");
        // The model size has to be a number, but it is only repeated in the messages; nothing here
        // is sized by it.
        if (!parseNumber(mArgs[0]))
            throw InputError("The model size \"" + mArgs[0] + "\" is not a number.");
        const std::string commandName = hasExtension(mArgs[1]) ? mArgs[1] : mArgs[1] + ".dat";
        const fs::path commandPath = findFileNoCase(mFolder, commandName);
        // The lookup returns a path even when no file matches it, so this test catches a missing
        // file as well as a folder of that name.
        if (!fs::is_regular_file(commandPath))
            throw InputError("Cannot open the command file " + commandName + ".");
        // Taken from the path found, so messages show the name as it is spelled on disk and not as
        // the argument gave it.
        mCommandName = commandPath.filename().string();
        // Parsing needs the name for messages before the script exists.
        mScript.fileName = mCommandName;
        // Parsed into a local script that replaces the member only on success. After a parse error
        // the member therefore has no half-read setup or actions, just the file name and what
        // salvageLogNames puts there.
        Script script;
        script.fileName = mCommandName;
        std::optional<std::vector<std::string>> lines = readLines(commandPath);
        if (!lines)
            throw InputError("Cannot open the command file " + mCommandName + ".");
        script.lines = std::move(*lines);
        try {
            CommandParser::parseLines(script);
        } catch (const InputError&) {
            salvageLogNames(std::move(script.lines));
            throw;
        }
        mScript = std::move(script);
        // Asked before the control tables are read and the model is built, so that the load can
        // overlap with that work.
        if (likelyDense(mScript))
            DenseLU::preload();
        message("quarn1 analytic element solver");
        message("Command file: " + mCommandName);
        message("Model size estimate: " + mArgs[0]);
        readControlTables();
        if (mScript.setup.definesModel())
            mModel = buildModel(mScript.setup);
    }

    // A file that fails to parse still names its error log: the fatal
    // message goes there too, so no stale log of an earlier run remains.
    void salvageLogNames(std::vector<std::string> lines)
    {
        // Only lines of exactly two words count, and the first usable name for each log wins.
        // "ERROR run.err" names the error log, while "error in block two" is passed over. A name
        // that writeText would refuse is skipped too, since its exception would end the writing of
        // the logs.
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string key;
            std::string name;
            std::string more;
            if (!(words >> key >> name) || (words >> more))
                continue;
            key = lower(key);
            if (!isRunFileName(name))
                continue;
            if (key == "error" && mScript.logs.error.empty())
                mScript.logs.error = name;
            else if (key == "message" && mScript.logs.message.empty())
                mScript.logs.message = name;
        }
        // Kept so that lineText can still quote the command file.
        mScript.lines = std::move(lines);
    }

    // Both tables are optional files with fixed names in the run folder. Where one is absent its
    // member stays empty and the solve goes without it.
    void readControlTables()
    {
        const fs::path relax = findFileNoCase(mFolder, "Relax.tab");
        if (fs::is_regular_file(relax)) {
            mRelax = ControlTables::readRelax(relax);
            message("Relaxation table " + relax.filename().string() + " read ("
                    + std::to_string(mRelax->steps.size()) + " steps).");
        }
        const fs::path converge = findFileNoCase(mFolder, "Converge.tab");
        if (fs::is_regular_file(converge)) {
            mConverge = ControlTables::readConverge(converge);
            message("Convergence table " + converge.filename().string() + " read: minimum iterations "
                    + std::to_string(mConverge->minimumIterations) + ".");
        }
    }

    // Turns the setup into elements. The model owns them, and the raw pointers kept here for
    // galleries and streams only point into it. The order matters at the end: polygons have to be
    // in the model before the streams are linked to them.
    std::unique_ptr<Model> buildModel(const ModelSetup& setup)
    {
        if (!setup.aquiferGiven)
            throw InputError("The model has no aquifer block.", setup.firstElementLine,
                             lineText(setup.firstElementLine));
        auto model = std::make_unique<Model>();
        model->aquiferData() = setup.aquifer;
        model->title = setup.title;
        model->baseFileName = setup.baseFileName;
        model->originX = setup.originX;
        model->originY = setup.originY;
        model->unitCode = setup.unitCode;
        if (setup.window)
            model->window = *setup.window;
        // The reference point also anchors the uniform flow, which uses the origin when the file
        // gives no reference.
        const Complex referencePoint =
            setup.reference ? Complex(setup.reference->x, setup.reference->y) : Complex(0.0, 0.0);
        if (setup.uniformFlow)
            model->addElement(std::make_unique<UniformFlow>(setup.uniformFlow->first, setup.uniformFlow->second,
                                                            referencePoint));
        if (setup.reference)
            model->addElement(std::make_unique<ReferencePoint>(referencePoint, setup.reference->head));
        for (const WellSpec& w : setup.wells)
            model->addElement(std::make_unique<Well>(w.kind, Complex(w.x, w.y), w.radius, w.value, w.label));
        for (const PPWellSpec& w : setup.ppWells)
            model->addElement(std::make_unique<PPWell>(w.kind, Complex(w.x, w.y), w.radius, w.value, w.top, w.bottom,
                                                       setup.aquifer.base, setup.aquifer.thickness, w.label));
        // Uses the full aquifer thickness, not the saturated one, and is fixed when the model is
        // built. A conductivity of 10 and a thickness of 20 give every transient well 200.
        const double transmissivity = setup.aquifer.conductivity * setup.aquifer.thickness;
        for (const TheisWellSpec& w : setup.theisWells)
            model->addElement(std::make_unique<TheisWell>(Complex(w.x, w.y), w.radius, w.discharge, w.startTime,
                                                          w.storage, transmissivity, w.label));
        for (const SinkDiscSpec& d : setup.sinkDiscs)
            model->addElement(std::make_unique<SinkDisc>(d.kind, Complex(d.x, d.y), d.radius, d.value, d.label));
        // One slot per gallery, filled when its first segment turns up. Segments of one gallery
        // may thus stand apart in the list, and a gallery without segments adds no element.
        std::vector<Gallery*> galleries(setup.galleryDischarges.size(), nullptr);
        for (const LineSinkSpec& s : setup.lineSinks) {
            // A negative gallery number marks a line sink that stands alone; otherwise the number
            // is the index of its discharge.
            if (s.gallery < 0) {
                model->addElement(std::make_unique<LineSink>(s.kind, Complex(s.x1, s.y1), Complex(s.x2, s.y2),
                                                             s.value, s.bed, s.label));
                continue;
            }
            // A reference to the slot, so that the assignment below is seen by the later segments
            // of the same gallery. The gallery takes its bed from the segment that creates it.
            Gallery*& gallery = galleries[static_cast<std::size_t>(s.gallery)];
            if (!gallery) {
                auto made = std::make_unique<Gallery>(setup.galleryDischarges[static_cast<std::size_t>(s.gallery)],
                                                      s.bed);
                // The pointer has to be taken before the move, which leaves the unique_ptr empty.
                gallery = made.get();
                model->addElement(std::move(made));
            }
            gallery->addSegment(Complex(s.x1, s.y1), Complex(s.x2, s.y2), s.label);
        }
        std::vector<Stream*> streams = addStreams(*model, setup);
        std::vector<std::string> leftOut;
        // The builder collects texts on what it left out of the model; they become warnings and do
        // not stop the run.
        addPolygonElements(*model, mScript, leftOut);
        for (const std::string& text : leftOut)
            warning(text);
        // Has to follow addPolygonElements, because lake polygons are looked up among the elements
        // of the model.
        linkStreams(*model, setup, std::move(streams));
        if (setup.leakageOrigin) {
            try {
                model->addElement(buildLeakageGrid(mFolder, setup.baseFileName, *setup.leakageOrigin,
                                                   [this](const std::string& text) { message(text); }));
            } catch (const InputError& e) {
                // Thrown again with the line of the coupling block, so that the message points
                // into the command file.
                throw InputError(e.what(), setup.leakageLine, lineText(setup.leakageLine));
            }
        }
        // Only the coupling block adds a coupling grid: a model without one
        // is not searched for it.
        if (setup.leakageOrigin)
            if (LeakageGrid* grid = leakageGridOf(*model))
                grid->attach(model.get());
        message("Model: " + std::to_string(setup.wells.size()) + " wells, "
                + std::to_string(setup.lineSinks.size()) + " line-sink segments, "
                + std::to_string(setup.inhomogeneities.size()) + " inhomogeneities, "
                + std::to_string(setup.barriers.size()) + " barriers.");
        return model;
    }

    // The routed streams and lakes, each lake with the rating table it
    // names, each outlet stream with its own.
    std::vector<Stream*> addStreams(Model& model, const ModelSetup& setup)
    {
        std::vector<Stream*> streams;
        for (const StreamSpec& spec : setup.streams) {
            auto stream = std::make_unique<Stream>(spec.routing, spec.bed, spec.vertices, spec.heads, spec.labels);
            // A lake that names a table uses that one, and the outlet table is looked at only
            // otherwise. A stream that is neither lake nor outlet gets no table even if its
            // specification names one.
            if (spec.routing.lake && hasTable(spec.routing.lakeTable))
                stream->setRating(readRating(spec.routing.lakeTable, spec.line));
            else if (spec.routing.outlet && hasTable(spec.routing.outletTable))
                stream->setRating(readRating(spec.routing.outletTable, spec.line));
            // The place in this list becomes the stream's index in the network, so the list has to
            // keep the order in which streams are added.
            streams.push_back(stream.get());
            model.addElement(std::move(stream));
        }
        return streams;
    }

    // The lake polygons' stage tables, and one network of the streams, the
    // line-sink lakes and the lake polygons they flow into and out of.
    void linkStreams(Model& model, const ModelSetup& setup, std::vector<Stream*> streams)
    {
        std::vector<LakePolygon*> polygons;
        // Lake polygons come only from the file's lake inhomogeneities: a
        // model without one is not searched for them.
        const bool lakePolygons = std::any_of(setup.inhomogeneities.begin(), setup.inhomogeneities.end(),
                                       [](const InhomogeneitySpec& spec) { return spec.lake; });
        for (std::size_t i = 0; lakePolygons && i < model.elements().size(); ++i)
            if (auto* lake = dynamic_cast<LakePolygon*>(model.elements()[i].get())) {
                polygons.push_back(lake);
                // An element does not lead back to its specification, so the two are matched by
                // label. The first lake of that label that names a table supplies it.
                for (const InhomogeneitySpec& spec : setup.inhomogeneities)
                    if (spec.lake && spec.label == lake->label() && hasTable(spec.stageTable)) {
                        lake->setRating(readRating(spec.stageTable, spec.line));
                        break;
                    }
            }
        if (streams.empty() && polygons.empty())
            return;
        // All streams and lake polygons are given the same network, so that they route water
        // through one object. Its queries below take the positions in these two lists as indices,
        // and a negative answer means that there is no such link.
        auto network = std::make_shared<StreamNetwork>(streams, polygons);
        for (Stream* stream : streams)
            stream->setNetwork(network);
        for (LakePolygon* lake : polygons)
            lake->setNetwork(network);
        int lakes = 0;
        for (std::size_t i = 0; i < streams.size(); ++i) {
            const Stream& s = *streams[i];
            lakes += s.isLake() ? 1 : 0;
            const int index = static_cast<int>(i);
            const auto& link = network->link(index);
            // These checks only report. A stream whose ends do not meet what its kind promises
            // stays in the model.
            if (s.routing().inlet && network->polygonTarget(index) < 0)
                warning("The inlet stream " + s.label()
                        + " does not end in a lake polygon: its water goes where its end leads.");
            if (s.routing().outlet && network->polygonSource(index) < 0 && network->sourceLake(index) < 0)
                warning("The outlet stream " + s.label() + " does not start in a lake polygon or on a lake: "
                        + (s.rating().empty() ? std::string("it carries only what it gains.")
                                              : "its stage table " + s.routing().outletTable + " is not used."));
            // Lakes, streams with a declared end and streams that reach another stream or a lake
            // polygon are left out; for the rest, losing the water is worth a message.
            if (!s.isLake() && !s.routing().end && link.stream < 0 && network->polygonTarget(index) < 0)
                message("The stream " + s.label()
                        + " touches no other stream or lake at its end: its water leaves the model there.");
        }
        if (!streams.empty())
            message("Stream network: " + std::to_string(streams.size() - static_cast<std::size_t>(lakes))
                    + " streams, " + std::to_string(lakes) + " lakes.");
        for (std::size_t p = 0; p < polygons.size(); ++p) {
            int inlets = 0;
            int outlets = 0;
            // Counts the streams whose target or source is this lake polygon by asking each stream
            // in turn, since the network is queried by stream.
            for (std::size_t i = 0; i < streams.size(); ++i) {
                inlets += network->polygonTarget(static_cast<int>(i)) == static_cast<int>(p) ? 1 : 0;
                outlets += network->polygonSource(static_cast<int>(i)) == static_cast<int>(p) ? 1 : 0;
            }
            // With neither a stage table nor an outlet stream, only seepage can balance the lake.
            // Two inlets, no outlet and no table are reported as closed; one outlet is enough to
            // change that.
            const bool closed = polygons[p]->rating().empty() && outlets == 0;
            message("Lake polygon " + polygons[p]->label() + ": " + std::to_string(inlets) + " inlet and "
                    + std::to_string(outlets) + " outlet streams"
                    + (closed ? ", closed (balanced by seepage)." : ", stage from its water balance."));
        }
    }

    // A table can be absent in two ways, as an empty name or as the word __NONE__; neither may be
    // looked up as a file.
    static bool hasTable(const std::string& name) { return !name.empty() && name != "__NONE__"; }

    // The line is that of the lake or stream that names the table, so a bad or missing name is
    // reported there. Errors in the table's own text pass through as the reader throws them.
    RatingTable readRating(const std::string& name, int line)
    {
        const std::string file = withExtension(name, ".stg");
        if (!isRunFileName(file))
            throw InputError(runFileNameProblem(file), line, lineText(line));
        const fs::path path = findFileNoCase(mFolder, file);
        if (!fs::is_regular_file(path))
            throw InputError("The stage table " + file + " does not exist in the run folder.", line, lineText(line));
        RatingTable table = RatingTable::read(path);
        message("Stage table " + path.filename().string() + " read (" + std::to_string(table.points().size())
                + " stages).");
        return table;
    }

    // Lakes.out: the water balance of every lake after a solve, the
    // line-sink lakes' and then the lake polygons', in one form.
    void writeLakes()
    {
        // One lake with a network is enough, because the network writes the text of all line-sink
        // lakes at once.
        const Stream* first = nullptr;
        for (const auto& element : mModel->elements())
            if (const auto* s = dynamic_cast<const Stream*>(element.get()); s && s->isLake() && s->network()) {
                first = s;
                break;
            }
        std::string text;
        // Stages are computed from the aquifer under the first segment of the first line-sink
        // lake, or from the model's own aquifer when there is none.
        const Aquifer& aquifer =
            first ? mModel->aquiferAt(first->segments().front().centre()) : mModel->aquifer();
        if (first)
            text = first->network()->lakesText(aquifer);
        bool polygons = false;
        for (const auto& element : mModel->elements())
            if (const auto* lake = dynamic_cast<const LakePolygon*>(element.get())) {
                polygons = true;
                const LakePolygon::Balance b = lake->balance(aquifer);
                text += lake->label() + "\r\n" + lake->label() + "\r\n";
                // Nine values, one per line in 14 characters, after the label written twice. The
                // seventh is a constant 0 that keeps the error and the percentage in their places.
                for (const double v : {b.stage, lake->area(), b.groundwaterIn, b.groundwaterOut, b.streamIn,
                                       b.streamOut, 0.0, b.error, b.percent})
                    text += fitText(v, 14) + "\r\n";
            }
        if (!first && !polygons)
            return;
        writeText(mFolder, "Lakes.out", text);
        if (first)
            for (const auto& element : mModel->elements())
                if (const auto* s = dynamic_cast<const Stream*>(element.get()); s && s->isLake()) {
                    // The stage is held as a potential and has to be turned into a head before it
                    // can be compared with the lake bottom. A stage below the bottom is only a
                    // warning, so the balance file is kept.
                    const double stage = aquifer.headAtPotential(s->stagePotential());
                    if (stage < s->routing().lakeBottom)
                        warning("The lake " + s->label() + " stands at " + messageText(stage)
                                + ", below its bottom at " + messageText(s->routing().lakeBottom)
                                + ": its water balance cannot be met with water in it.");
                }
        message("Lake water balances written to Lakes.out.");
    }

    // The gate for every action that needs results: it gives the model only if one exists and is
    // marked as solved, either by a solve or by a loaded solution. The second argument names the
    // request in the error.
    Model& solvedModel(int line, const std::string& what)
    {
        if (!mModel || !mModel->solved)
            throw InputError("No solution exists for the " + what
                                 + " request: solve the model or load a saved solution first.",
                             line, lineText(line));
        return *mModel;
    }

    void perform(const LoadAction& load)
    {
        mCurrentLine = load.line;
        // Loading replaces the whole model, so one described in the same file would be lost
        // without a word.
        if (mScript.setup.definesModel())
            throw InputError("A command file that describes a model cannot also load a saved solution.", load.line,
                             lineText(load.line));
        const std::string name = withExtension(load.name, ".SOL");
        const fs::path path = findFileNoCase(mFolder, name);
        if (!fs::is_regular_file(path))
            throw InputError("The saved solution " + name + " does not exist.", load.line, lineText(load.line));
        try {
            mModel = SolutionFile::read(path);
        } catch (const InputError& e) {
            // The reader's error is given the line of the load request, so that the user sees
            // which request failed.
            throw InputError(e.what(), load.line, lineText(load.line));
        }
        // A window in the command file takes precedence over the one saved with the solution.
        if (mScript.setup.window)
            mModel->window = *mScript.setup.window;
        // The coupling grid is given the address of its model, so this comes after the model has
        // reached its final place, and before the field is prepared.
        if (LeakageGrid* grid = leakageGridOf(*mModel))
            grid->attach(mModel.get());
        // The field as the solve left it: the extract and the grids of a
        // loaded solution repeat those of the solve to the last digit.
        mModel->prepareField(&mPool);
        message("Solution " + path.filename().string() + " loaded (" + std::to_string(mModel->elements().size())
                + " elements, " + std::to_string(mModel->iterationsDone) + " iterations so far).");
    }

    // Solves the current model, new or loaded, and writes the results that belong to a solve. A
    // solution that has not converged only draws a warning and its results are still written; one
    // with strengths that are not finite ends the run.
    void perform(const SolveAction& solve)
    {
        mCurrentLine = solve.line;
        if (!mModel)
            throw InputError("Nothing to solve: the command file describes no model and loads no solution.",
                             solve.line, lineText(solve.line));
        SolveOptions options;
        options.iterations = solve.iterations;
        options.converge = mConverge;
        options.pool = &mPool;
        options.conjunctive = solve.conjunctive;
        // The table matters only to the conjunctive solution. The function holds its own copy, so
        // it does not depend on the member staying as it is.
        if (solve.conjunctive && mRelax)
            options.relaxation = [relax = *mRelax](int iteration) { return relax.factorAt(iteration); };
        message(std::string(solve.conjunctive ? "Solving with the conjunctive surface water - groundwater solution"
                                              : "Solving")
                + ": up to " + std::to_string(solve.iterations) + " iterations.");
        LeakageGrid* leakageGrid = leakageGridOf(*mModel);
        const auto log = [this](const std::string& text) { message(text); };
        // The coupling grid has to be made ready before the solver runs, since it is one of the
        // elements being solved.
        if (leakageGrid)
            prepareLeakageSolve(*leakageGrid, mFolder, mModel->baseFileName, mScript.leakageSolve, log);
        const SolveReport report = Solver::solve(*mModel, options);
        // Paths and the extract see the water a lake gives the aquifer
        // under it as the recharge of its zone.
        for (const auto& element : mModel->elements())
            if (const auto* lake = dynamic_cast<const LakePolygon*>(element.get()))
                for (std::size_t z = 0; z < mModel->zones.zones().size(); ++z)
                    if (mModel->zones.zones()[z].label == lake->label())
                        mModel->zones.setExtraction(z, lake->extraction());
        message("Unknowns: " + std::to_string(report.unknowns));
        // One message per iteration. The parts on inhomogeneities, barriers, dry stream segments
        // and the lake balance are left out where they are zero.
        for (const IterationReport& it : report.iterations) {
            message("Iteration " + std::to_string(it.iteration) + ": largest head errors: reference point "
                    + sciText(it.referencePoint, 3) + ", wells " + sciText(it.wells, 3) + ", line sinks "
                    + sciText(it.lineSinksNoResistance, 3) + ", line sinks with resistance "
                    + sciText(it.lineSinksWithResistance, 3)
                    + (it.inhomogeneities > 0.0 ? ", inhomogeneities " + sciText(it.inhomogeneities, 3) : std::string())
                    + (it.barriers > 0.0 ? ", barriers " + sciText(it.barriers, 3) : std::string()) + "; dry drains " + std::to_string(it.dryDrains)
                    + ", percolating " + std::to_string(it.percolating)
                    + (it.dryReaches > 0 ? ", dry stream segments " + std::to_string(it.dryReaches) : std::string())
                    + (it.lakeBalance > 0.0 ? ", lake balance error " + sciText(it.lakeBalance, 3) + " %" : std::string())
                    + ", changes "
                    + std::to_string(it.stateChanges) + ".");
        }
        // Only the last iteration is judged, because reaches that lost too much earlier may have
        // recovered since.
        if (!solve.conjunctive && !report.iterations.empty() && report.iterations.back().losingReaches > 0)
            warning(std::to_string(report.iterations.back().losingReaches)
                    + " routed stream segments lose more water than reaches them; their routed flow is reported as "
                      "0. The conjunctive surface water - groundwater solution limits their losses to the flow "
                      "that reaches them and balances the lakes.");
        if (!report.converged)
            warning("The solution did not converge in " + std::to_string(solve.iterations)
                    + " iterations: the nonlinear conditions (resistance, drains, percolation) still change. "
                      "Continue the solution with more iterations.");
        // Comes first, so that an overflowed solution stops the run before lake balances or
        // leakage results are written from it.
        checkFinite();
        checkDryElements();
        waterBalance();
        writeLakes();
        // The names and texts come back through writeText, so these files follow the same rules on
        // names and letter case as the others.
        if (leakageGrid)
            writeLeakageResults(
                *leakageGrid, mModel->baseFileName,
                [this](const std::string& name, const std::string& text) { writeText(mFolder, name, text); }, log);
    }

    void perform(const LeakageCheckAction& check)
    {
        mCurrentLine = check.line;
        Model& model = solvedModel(check.line, "leakage check");
        LeakageGrid* grid = leakageGridOf(model);
        if (!grid)
            throw InputError("The solution has no MODFLOW coupling grid to check the leakage of.", check.line,
                             lineText(check.line));
        // Input errors from the check are thrown again with the line of the request.
        try {
            const LeakageCheckTotals totals = runLeakageCheck(*grid, mFolder, model.baseFileName, check);
            message("Leakage check: " + sciText(totals.cells, 6) + " in the cells, " + sciText(totals.integrated, 6)
                    + " integrated.");
        } catch (const InputError& e) {
            throw InputError(e.what(), check.line, lineText(check.line));
        }
    }

    // A solve whose strengths overflowed has no results to give.
    void checkFinite()
    {
        // Catches infinity and NaN alike. The exception carries no line; execute adds that of the
        // solve action.
        for (const auto& element : mModel->elements()) {
            for (const double strength : element->strengths()) {
                if (!std::isfinite(strength))
                    throw SolveError("The solution failed: the strength of the " + element->kindName() + " "
                                     + element->label()
                                     + " is not a finite number (the model's values overflow).");
            }
        }
    }

    void checkDryElements()
    {
        const Aquifer& a = mModel->aquifer();
        for (const auto& element : mModel->elements()) {
            if (const auto* w = dynamic_cast<const Well*>(element.get())) {
                // A potential of zero or less at the control point is taken as dry. A well that
                // puts water in, with a negative discharge, is not reported, since it needs no
                // water there.
                if (mModel->potential(w->controlPoint()) <= 0.0 && w->discharge() > 0.0)
                    warning("The aquifer is dry at the well " + w->label() + ": its discharge cannot be pumped.");
            } else if (const auto* s = dynamic_cast<const LineSink*>(element.get())) {
                // For a line sink given by its discharge the value is no head, so comparing it
                // with the base would mean nothing.
                if (s->kind() != LineSink::Kind::Discharge && s->value() <= a.base)
                    warning("The line sink " + s->label() + " has its head at or below the aquifer base.");
            }
        }
    }

    // Sums the discharges by group for one message. The casts form a chain, so each element enters
    // at most one sum; sink discs and transient wells count with the wells, galleries and streams
    // with the line sinks.
    void waterBalance()
    {
        double wells = 0.0;
        double sinks = 0.0;
        double areas = 0.0;
        for (const auto& element : mModel->elements()) {
            if (const auto* area = dynamic_cast<const AreaSink*>(element.get()))
                areas += area->discharge();
            else if (const auto* grid = dynamic_cast<const LeakageGrid*>(element.get()))
                areas += grid->discharge();
            else if (const auto* w = dynamic_cast<const Well*>(element.get()))
                wells += w->discharge();
            else if (const auto* d = dynamic_cast<const SinkDisc*>(element.get()))
                wells += d->discharge();
            else if (const auto* t = dynamic_cast<const TheisWell*>(element.get()))
                wells += t->discharge();
            else if (const auto* s = dynamic_cast<const LineSink*>(element.get()))
                sinks += s->discharge();
            else if (const auto* g = dynamic_cast<const Gallery*>(element.get()))
                sinks += g->discharge();
            else if (const auto* r = dynamic_cast<const Stream*>(element.get()))
                for (int j = 0; j < r->segmentCount(); ++j)
                    sinks += r->segmentStrength(j) * r->segments()[static_cast<std::size_t>(j)].length();
        }
        message("Water balance (positive: taken from the aquifer): wells " + sciText(wells, 6) + ", line sinks "
                + sciText(sinks, 6) + ", inhomogeneities (extraction less recharge) " + sciText(areas, 6) + ", total "
                + sciText(wells + sinks + areas, 6) + (mModel->recharge != 0.0 ? ", besides the recharge over the model." : "."));
    }

    void perform(const SaveAction& save)
    {
        mCurrentLine = save.line;
        Model& model = solvedModel(save.line, "save");
        const std::string name = withExtension(save.name, ".SOL");
        const fs::path existing = findFileNoCase(mFolder, name);
        std::error_code ec;
        if (existing.filename() != fs::path(name).filename())
            fs::remove(existing, ec);
        if (!isRunFileName(name))
            throw InputError(runFileNameProblem(name), save.line, lineText(save.line));
        try {
            SolutionFile::write(model, mFolder / name);
        } catch (const InputError& e) {
            throw InputError(e.what(), save.line, lineText(save.line));
        }
        // Reached only after the file has been written, so the message never announces a solution
        // that failed to save.
        message("Solution saved in " + name + ".");
    }

    void perform(const TimeAction& time)
    {
        mCurrentLine = time.line;
        // The steady field is the same at every time; transient wells add
        // their drawdown at this time to it, and the next solve sees it.
        if (mModel) {
            // Set even when no transient well exists, so the model always carries the time asked
            // for last. Without a model the request does nothing.
            mModel->time = time.time;
            for (const auto& element : mModel->elements())
                if (auto* w = dynamic_cast<TheisWell*>(element.get()); w && w->time() != time.time) {
                    // Wells already at this time are passed over, so repeating the same time keeps
                    // the potentials of the solve and spares computing them again.
                    w->setTime(time.time);
                    // The field moved: the potentials kept from the solve are stale.
                    mModel->forgetControlPotentials();
                }
        }
    }

    void perform(const ExtractAction& extract)
    {
        mCurrentLine = extract.line;
        const Model& model = solvedModel(extract.line, "extract");
        const std::string name = withExtension(extract.file, ".xtr");
        std::string text;
        try {
            text = ExtractWriter::text(model, extract, &mPool);
        } catch (const InputError& e) {
            // An error that knows its own line keeps it, as the fault may lie inside the block;
            // otherwise the line of the extract request stands in.
            const int line = e.line() > 0 ? e.line() : extract.line;
            throw InputError(e.what(), line, lineText(line));
        }
        // The leakage line goes after the finished extract and brings no line end of its own, so
        // one is added.
        if (extract.leakage) {
            text += leakageExtractLine(model);
            text += kEol;
        }
        writeText(mFolder, name, text);
        message("Extract file " + name + " written (" + std::to_string(extract.points.size()) + " points, "
                + std::to_string(extract.fluxLines.size()) + " flux lines).");
    }

    // The steps work in file order on one current grid: a computation replaces it, a subtraction
    // changes it in place, and saving or writing for Surfer puts out what it holds then.
    void perform(const GridAction& grid)
    {
        mCurrentLine = grid.line;
        const Model& model = solvedModel(grid.line, "grid");
        std::optional<SolverGrid> current;
        // A grid saved and written for Surfer is one text: made once.
        std::string currentText;
        // Made on first use and kept until the grid changes. Any step that alters the grid has to
        // clear the text, or the next file would show the values from before.
        const auto textOf = [&]() -> const std::string& {
            if (currentText.empty())
                currentText = current->text();
            return currentText;
        };
        for (const GridStep& step : grid.steps) {
            // Moved on with every step, because checkWritable throws without a line and execute
            // then reports this one.
            mCurrentLine = step.line;
            switch (step.kind) {
            case GridStep::Kind::Go: {
                // A window of the grid block takes precedence over that of the model.
                const Window window = grid.window ? *grid.window : model.window;
                if (!window.valid())
                    throw InputError("The grid has no window: give a window line in the grid or layout block.",
                                     step.line, lineText(step.line));
                current = SolverGrid::compute(model, window, grid.horizontalPoints, grid.quantity, &mPool);
                currentText.clear();
                // Checked as soon as the values exist, so no file is written from a bad grid.
                checkWritable(*current, "The grid");
                message("Grid of " + std::to_string(current->nx) + " x " + std::to_string(current->ny)
                        + " points computed.");
                break;
            }
            case GridStep::Kind::Save: {
                const std::string name = withExtension(step.name, ".HGR");
                writeText(mFolder, name, textOf());
                message("Grid saved in " + name + ".");
                break;
            }
            case GridStep::Kind::MinusGrid: {
                const std::string name = withExtension(step.name, ".HGR");
                const fs::path path = findFileNoCase(mFolder, name);
                if (!fs::is_regular_file(path))
                    throw InputError("The grid " + name
                                         + " to subtract does not exist: save a heads grid of the model first.",
                                     step.line, lineText(step.line));
                SolverGrid saved;
                try {
                    saved = SolverGrid::read(path);
                } catch (const InputError& e) {
                    throw InputError(e.what(), step.line, lineText(step.line));
                }
                // Values are paired by index, so both grids need the same number of columns and
                // rows.
                if (saved.nx != current->nx || saved.ny != current->ny)
                    throw InputError("The grid " + name + " has another size than this grid: regrid the model "
                                     "with its heads saved over the same window first.",
                                     step.line, lineText(step.line));
                // Drawdown: the saved heads minus the present ones, positive
                // where the water table went down.
                for (std::size_t i = 0; i < current->values.size(); ++i)
                    current->values[i] = saved.values[i] - current->values[i];
                currentText.clear();
                // The differences are new values and have to pass the test again, even though the
                // grid passed it when it was computed.
                checkWritable(*current, "The drawdown grid");
                message("Grid " + name + " subtracted: the grid now holds drawdowns.");
                break;
            }
            case GridStep::Kind::Surfer: {
                const std::string name = withExtension(step.name, ".GRD");
                writeText(mFolder, name, textOf());
                message("Surfer grid " + name + " written.");
                break;
            }
            }
        }
    }

    // A grid value that is not a finite number (or too large for its field)
    // fails the run: the file would otherwise show garbage as a result.
    void checkWritable(const SolverGrid& grid, const std::string& what) const
    {
        const auto bad = firstUnwritable(grid.values);
        if (!bad)
            return;
        const auto count = std::count_if(grid.values.begin(), grid.values.end(),
                                         [](double v) { return !isWritable(v); });
        // Values are stored row by row, x running fastest. With 40 columns, index 85 is column 5
        // of row 2, both counted from 0. Over a window from x 0 to 390 the points are 10 apart, so
        // the message names x 50.
        const int column = static_cast<int>(*bad % static_cast<std::size_t>(grid.nx));
        const int row = static_cast<int>(*bad / static_cast<std::size_t>(grid.nx));
        const double x = grid.window.x1 + (grid.window.x2 - grid.window.x1) * column / (grid.nx - 1);
        const double y = grid.window.y1 + (grid.window.y2 - grid.window.y1) * row / (grid.ny - 1);
        const std::string values = count == 1 ? "1 value that is not a finite number or is too large to write"
                                              : std::to_string(count)
                                                    + " values that are not finite numbers or are too large to write";
        throw SolveError(what + " holds " + values + "; the first, " + messageText(grid.values[*bad])
                         + ", at x " + messageText(x) + ", y " + messageText(y)
                         + ": the model's values overflow there.");
    }

    // Gathers the starts of single points and of wells in one list, points first, and traces them
    // together on the thread pool. The window of the model is handed to the tracer with the time
    // limit and the step.
    void perform(const TraceAction& trace)
    {
        mCurrentLine = trace.line;
        const Model& model = solvedModel(trace.line, "trace");
        TraceSettings settings;
        settings.maxTime = trace.maxTime;
        settings.step = trace.step;
        settings.window = model.window;
        const Tracer tracer(model, settings, &mPool);
        std::vector<TraceStart> starts;
        int index = 0;
        for (const TraceStartSpec& p : trace.points) {
            TraceStart start;
            start.point = Complex(p.x, p.y);
            start.z = p.z;
            start.direction = p.direction;
            // Points and wells are numbered separately from 1; the counter is reset between the
            // two loops, and the prefix keeps the labels apart.
            start.label = numberedLabel("PT_", ++index);
            starts.push_back(start);
        }
        index = 0;
        for (const TraceWellSpec& w : trace.wells) {
            // One well releases several starts that share its label base, so the list can be
            // longer than the number of requests.
            const auto released = tracer.wellStarts(w.x, w.y, w.z, w.count, numberedLabel("WP_", ++index));
            starts.insert(starts.end(), released.begin(), released.end());
        }
        const std::vector<Pathline> paths = tracer.traceAll(starts, &mPool);
        const std::string name = withExtension(trace.file, ".PTH");
        writeText(mFolder, name, PathlineFile::text(paths));
        message("Pathline file " + name + " written (" + std::to_string(paths.size()) + " paths).");
    }

    // Fills the number with zeros to six digits so that labels line up: 42 gives "PT_000042". A
    // longer number is kept whole.
    static std::string numberedLabel(const std::string& prefix, int number)
    {
        std::string digits = std::to_string(number);
        if (digits.size() < 6)
            digits.insert(0, 6 - digits.size(), '0');
        return prefix + digits;
    }

    // Writes only the logs that the command file named. A failure here throws: from finish it
    // makes the run fail, while fatal swallows it.
    void writeLogs(const std::string& errorText)
    {
        // The line with the star comes first even when there is nothing to report, so a clean run
        // also replaces the log of an earlier one.
        if (!mScript.logs.error.empty())
            writeText(mFolder, mScript.logs.error, std::string("*") + kEol + errorText);
        if (!mScript.logs.message.empty())
            writeText(mFolder, mScript.logs.message, mMessages);
        // The echo repeats the lines as read but gives them all the same line end, whatever the
        // command file used.
        if (!mScript.logs.echo.empty()) {
            std::size_t size = 0;
            for (const std::string& line : mScript.lines)
                size += line.size() + 2;
            std::string echo;
            echo.reserve(size);
            for (const std::string& line : mScript.lines)
                echo.append(line).append(kEol);
            writeText(mFolder, mScript.logs.echo, echo);
        }
    }

    void finish()
    {
        // Has to come before writeLogs, which writes the message log as it stands at that moment.
        message("Run complete.");
        writeLogs(mWarnings);
    }

    // Reports the error that ended the run and never throws, since it is called from the handlers
    // of execute, where a new exception would escape them.
    void fatal(const std::string& what, int line, const std::string& text, const std::string& file)
    {
        std::string ops;
        // An error from another input, such as a table, may name its own file; all others belong
        // to the command file.
        const std::string where = file.empty() ? mCommandName : file;
        if (line > 0) {
            ops += "Fatal error in " + where + ", line " + std::to_string(line) + ":" + kEol;
            ops += text + kEol;
        } else {
            ops += std::string("Fatal error:") + kEol;
        }
        ops += what + kEol;
        message("Fatal error: " + what);
        try {
            // QUARN.OPS is written first, so that it exists even if a log cannot be written. The
            // error log gets the same text after the warnings gathered so far.
            writeText(mFolder, "QUARN.OPS", ops);
            writeLogs(mWarnings + ops);
        } catch (...) {
            // Nothing more can be reported; the exit status still tells.
        }
    }

    fs::path mFolder;
    std::vector<std::string> mArgs;
    // Declared before the model and so destroyed after it: the pool outlives the model whose field
    // was prepared with it.
    ThreadPool mPool;
    // Holds the whole script only after a successful parse.
    Script mScript;
    std::string mCommandName;
    // Null until the setup builds a model or a load action brings one; a later load replaces it.
    std::unique_ptr<Model> mModel;
    std::optional<RelaxTable> mRelax;
    std::optional<ConvergeTable> mConverge;
    std::string mMessages;
    std::string mWarnings;
    // Each perform sets this before anything that can throw, so that errors without a line are
    // reported at the right action. It is 0 before the first action, which fatal reads as no line
    // at all.
    int mCurrentLine = 0;
};

} // namespace

// Finds a file whatever the letter case of its name. An exact match wins without a search;
// otherwise the first match in the folder's own order is taken. With no match the plain path comes
// back, so callers have to test that the file exists. Only the last part of the name is compared
// this way, and folders in it have to be spelled as they are.
fs::path findFileNoCase(const fs::path& folder, const std::string& name)
{
    const fs::path exact = folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = lower(fs::path(name).filename().string());
    const fs::path parent = exact.parent_path();
    // A folder that cannot be opened gives an empty loop through the error code and not an
    // exception, and so ends as no match.
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        if (lower(entry.path().filename().string()) == wanted)
            return entry.path();
    }
    return exact;
}

// For callers that go on afterwards: the run is a local object, so its model and threads are gone
// when this returns the exit status.
int runQuarn1(const fs::path& folder, const std::vector<std::string>& args, unsigned threads)
{
    Run run(folder, args, threads);
    return run.execute();
}

namespace {
// The run of the process, reachable until the process ends.
Run* gProcessRun = nullptr;
} // namespace

// For a process that does nothing else: it never returns and ends with the status of the run.
void runQuarn1Process(const fs::path& folder, const std::vector<std::string>& args)
{
    // Never deleted on purpose. std::exit does not destroy objects on the heap, so the process
    // ends without taking the model apart piece by piece. The thread count is passed as 0.
    gProcessRun = new Run(folder, args, 0);
    // Every file is written and closed and every loop of the pool has
    // ended when execute returns: the workers wait idle for the next.
    std::exit(gProcessRun->execute());
}

} // namespace quarn::engine
