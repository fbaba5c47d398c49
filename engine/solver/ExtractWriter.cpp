#include "solver/ExtractWriter.h"

#include "solver/CouplingRun.h"

#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/PlaneGeometry.h"
#include "solver/PointFlow.h"
#include "solver/PolygonExtract.h"
#include "solver/PPWell.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/TheisWell.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>

namespace quarn::engine {

namespace {

constexpr const char* kEol = "\r\n";

// A result that is not a finite number (or too large for its field) fails
// the extract: the readers would take it for an ordinary value.  text()
// turns this into the run's InputError.
InputError unwritableError(const std::string& where, double value, int line)
{
    return InputError("A result " + where + ", " + messageText(value)
                          + ", is not a finite number or is too large to write: the model's values overflow.",
                      line);
}

struct Unwritable : InputError {
    explicit Unwritable(double v) : InputError(unwritableError("of the extract file", v, 0)), value(v) {}
    double value;
};

double checked(double value)
{
    if (!isWritable(value))
        throw Unwritable(value);
    return value;
}

// The value checked and fitted to `width` characters, appended to `out`.
void appendValue(std::string& out, double value, std::size_t width)
{
    appendFitText(out, checked(value), width);
}

// The value fitted to 14 characters and padded on the left to `width`.
void appendPaddedValue(std::string& out, double value, std::size_t width)
{
    const std::size_t start = out.size();
    appendValue(out, value, 14);
    const std::size_t size = out.size() - start;
    if (size < width)
        out.insert(start, width - size, ' ');
}

// "<tag>x(18),y(17),value(13),label": a gage or a lake stage.
std::string placeRecord(const char* tag, double x, double y, double value, const std::string& label)
{
    std::string line = tag;
    appendPaddedValue(line, x, 18);
    line += ',';
    appendPaddedValue(line, y, 17);
    line += ',';
    appendValue(line, value, 13);
    line += ',';
    line += label;
    return line;
}

// Sections of fewer records are written on the calling thread alone.
constexpr std::size_t kRecordsOnThePool = 64;

// `record(i, out)` for every i below `count` in order.  A section asks for
// the head at each of its records, away from the control points of the
// solve a sum over the whole field, and each of its numbers takes a search
// for its form: on the pool, pieces of the section are written apart and
// joined in order.  The first record that fails in that order fails the
// section, as it would written one after the other.
template <typename Record>
void appendRecords(std::string& out, std::size_t count, ThreadPool* pool, const Record& record)
{
    if (!pool || pool->size() < 2 || count < kRecordsOnThePool) {
        for (std::size_t i = 0; i < count; ++i)
            record(i, out);
        return;
    }
    const std::size_t pieces = std::min<std::size_t>(count, 4 * static_cast<std::size_t>(pool->size()));
    std::vector<std::string> texts(pieces);
    std::vector<std::exception_ptr> errors(pieces);
    pool->parallelFor(
        pieces,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end; ++p) {
                try {
                    for (std::size_t i = count * p / pieces; i < count * (p + 1) / pieces; ++i)
                        record(i, texts[p]);
                } catch (...) {
                    errors[p] = std::current_exception();
                }
            }
        },
        1);
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    std::size_t size = out.size();
    for (const std::string& text : texts)
        size += text.size();
    out.reserve(size);
    for (const std::string& text : texts)
        out += text;
}

// "LS_000012_0200" -> "LS_000012": the string a segment belongs to.
std::string stringKey(const std::string& label)
{
    const auto cut = label.rfind('_');
    return cut == std::string::npos || cut == 0 ? label : label.substr(0, cut);
}

double percentError(double head, double required, double base)
{
    const double scale = std::max(std::fabs(required - base), 1e-9);
    return 100.0 * std::fabs(head - required) / scale;
}

void wellSection(const Model& model, Well::Kind kind, bool partial, ThreadPool* pool, std::string& out)
{
    if (partial)
        out += kind == Well::Kind::Discharge ? "! discharge specified partially penetrating wells"
                                             : "! head specified partially penetrating wells";
    else
        out += kind == Well::Kind::Discharge ? "! discharge specified wells" : "! head specified wells";
    out += kEol;
    std::vector<const Well*> wells;
    for (const auto& element : model.elements()) {
        const auto* well = dynamic_cast<const Well*>(element.get());
        if (well && well->kind() == kind && (dynamic_cast<const PPWell*>(well) != nullptr) == partial)
            wells.push_back(well);
    }
    appendRecords(out, wells.size(), pool, [&](std::size_t i, std::string& text) {
        const Well* well = wells[i];
        // A partially penetrating well reports its screen-averaged head.
        const auto* pp = dynamic_cast<const PPWell*>(well);
        const double head = pp ? model.aquifer().headAtPotential(model.potential(pp->controlPoint()) + pp->faceCorrection())
                               : model.head(well->controlPoint());
        const Complex c = well->centre();
        if (kind == Well::Kind::Discharge)
            ExtractWriter::appendRecord(
                text, { c.real(), c.imag(), well->radius(), well->discharge(), head }, well->label());
        else
            ExtractWriter::appendRecord(text,
                { c.real(), c.imag(), well->radius(), well->discharge(), well->value(),
                    head - well->value() },
                well->label());
    });
}

// One record per transient well: the lines of a cyclic well follow one
// another with one label, and its record gives what it pumps at the model
// time and the head at its face.
void theisSection(const Model& model, std::string& out)
{
    out += "! Theis wells";
    out += kEol;
    const auto& elements = model.elements();
    for (std::size_t i = 0; i < elements.size();) {
        const auto* well = dynamic_cast<const TheisWell*>(elements[i].get());
        if (!well) {
            ++i;
            continue;
        }
        double discharge = 0.0;
        std::size_t j = i;
        for (; j < elements.size(); ++j) {
            const auto* line = dynamic_cast<const TheisWell*>(elements[j].get());
            if (!line || line->label() != well->label() || line->centre() != well->centre())
                break;
            discharge += line->discharge();
        }
        const Complex c = well->centre();
        ExtractWriter::appendRecord(out,
            { c.real(), c.imag(), well->radius(), discharge, model.head(well->controlPoint()) },
            well->label());
        i = j;
    }
}

const StreamNetwork* networkOf(const Model& model)
{
    for (const auto& element : model.elements())
        if (const auto* s = dynamic_cast<const Stream*>(element.get()); s && s->network())
            return s->network();
    return nullptr;
}

// The routed segments among the head-specified line sinks: the stage they
// are held at (a lake's computed stage), the flow the stream carries past
// each (for a lake what leaves it over its rating) and the overland flow
// each takes in.
void streamRecords(const Model& model, const StreamNetwork& network, std::string& out)
{
    const double base = model.aquifer().base;
    const auto& streams = network.streams();
    const Aquifer& aquifer = streams.empty() ? model.aquifer()
                                             : model.aquiferAt(streams.front()->segments().front().centre());
    const StreamNetwork::Flows flows = network.route(aquifer);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Stream& s = *streams[i];
        const auto& bed = s.bed();
        for (int j = 0; j < s.segmentCount(); ++j) {
            const LineSink& seg = s.segments()[static_cast<std::size_t>(j)];
            const auto& state = s.states()[static_cast<std::size_t>(j)];
            const double head = model.head(seg.centre());
            const double stage = s.segmentStage(aquifer, j);
            const double sigma = s.segmentStrength(j);
            double required = stage;
            if (!s.isLake() && state.dry)
                required = head; // holds no head: it passes on what reaches it
            else if (!s.isLake() && state.percolating)
                required = std::min(head, stage - bed.depth);
            else if (s.hasResistance())
                required = stage + sigma * bed.resistance / bed.width;
            const double flow = s.isLake() ? flows.lakeOutflow[i] : flows.out[i][static_cast<std::size_t>(j)];
            ExtractWriter::appendRecord(out,
                { seg.start().real(), seg.start().imag(), seg.end().real(), seg.end().imag(), stage, head,
                    sigma, bed.width, bed.resistance, bed.depth, flow, s.routing().overland * seg.length(),
                    percentError(head, required, base) },
                seg.label());
        }
    }
}

void lineSinkSections(const Model& model, bool discharge, ThreadPool* pool, std::string& out)
{
    const double base = model.aquifer().base;
    if (discharge) {
        out += "! discharge specified line sinks";
        out += kEol;
        std::vector<const LineSink*> sinks;
        for (const auto& element : model.elements())
            if (const auto* s = dynamic_cast<const LineSink*>(element.get()); s && s->kind() == LineSink::Kind::Discharge)
                sinks.push_back(s);
        appendRecords(out, sinks.size(), pool, [&](std::size_t i, std::string& text) {
            const LineSink* s = sinks[i];
            ExtractWriter::appendRecord(text,
                { s->start().real(), s->start().imag(), s->end().real(), s->end().imag(), s->strength() },
                s->label());
        });
        return;
    }
    for (const LineSink::Kind kind : {LineSink::Kind::Head, LineSink::Kind::Drain}) {
        out += kind == LineSink::Kind::Head ? "! head specified line sinks" : "! drains";
        out += kEol;
        std::vector<const LineSink*> sinks;
        for (const auto& element : model.elements()) {
            const auto* s = dynamic_cast<const LineSink*>(element.get());
            if (s && s->kind() == kind)
                sinks.push_back(s);
        }
        appendRecords(out, sinks.size(), pool, [&](std::size_t i, std::string& text) {
            const LineSink* s = sinks[i];
            const double head = model.head(s->centre());
            const auto& bed = s->bed();
            double required = s->value();
            if (s->state().dry)
                required = std::min(head, s->value());
            else if (s->state().percolating)
                required = std::min(head, s->value() - bed.depth);
            else if (s->hasResistance())
                required = s->value() + s->strength() * bed.resistance / bed.width;
            const double error = percentError(head, required, base);
            const Complex a = s->start();
            const Complex b = s->end();
            // Without stream routing the base flow and overland flow of a
            // head-specified segment are not computed.
            if (kind == LineSink::Kind::Head)
                ExtractWriter::appendRecord(text,
                    { a.real(), a.imag(), b.real(), b.imag(), s->value(), head, s->strength(), bed.width,
                        bed.resistance, bed.depth, 0.0, 0.0, error },
                    s->label());
            else
                ExtractWriter::appendRecord(text,
                    { a.real(), a.imag(), b.real(), b.imag(), s->value(), head, s->strength(), bed.width,
                        bed.resistance, bed.depth, error },
                    s->label());
        });
        if (kind == LineSink::Kind::Head) {
            if (const StreamNetwork* network = networkOf(model))
                streamRecords(model, *network, out);
        }
    }
    out += "! galleries";
    out += kEol;
    for (const auto& element : model.elements()) {
        const auto* g = dynamic_cast<const Gallery*>(element.get());
        if (!g)
            continue;
        // The specified head of a gallery segment is the common head the
        // solve found for the gallery.
        const double hg = model.aquifer().headAtPotential(g->galleryPotential());
        const auto& bed = g->bed();
        const bool resistance = bed.resistance > 0.0 && bed.width > 0.0;
        for (std::size_t j = 0; j < g->segments().size(); ++j) {
            const LineSink& s = g->segments()[j];
            const double head = model.head(s.centre());
            const double sigma = g->segmentStrength(j);
            const double required = hg + (resistance ? sigma * bed.resistance / bed.width : 0.0);
            ExtractWriter::appendRecord(out,
                { s.start().real(), s.start().imag(), s.end().real(), s.end().imag(), hg, head, sigma,
                    bed.width, bed.resistance, bed.depth, percentError(head, required, base) },
                s.label());
        }
    }
    if (const StreamNetwork* network = networkOf(model)) {
        out += "! stream linkages";
        out += kEol;
        out += network->linkageRecords();
    }
}

} // namespace

PointValues ExtractWriter::pointValues(const Model& model, double x, double y, std::optional<double> elevation)
{
    const PointFlow f = pointFlow(model, Complex(x, y));
    PointValues p;
    p.x = x;
    p.y = y;
    p.z = elevation.value_or(f.local.aquifer.top());
    p.head = f.head;
    p.potential = f.potential;
    p.saturatedThickness = f.saturatedThickness;
    p.discharge = f.discharge;
    p.vx = f.velocity.real();
    p.vy = f.velocity.imag();
    p.vz = f.verticalVelocity(p.z);
    p.vzBottom = f.bottomVerticalVelocity();
    p.vzTop = f.topVerticalVelocity();
    p.porosity = f.local.aquifer.porosity;
    p.conductivity = f.local.aquifer.conductivity;
    p.base = f.local.aquifer.base;
    p.recharge = f.local.recharge;
    return p;
}

double ExtractWriter::gageFlow(const Model& model, double x, double y)
{
    const Complex p(x, y);
    const LineSink* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& element : model.elements()) {
        const auto* s = dynamic_cast<const LineSink*>(element.get());
        if (!s)
            continue;
        const double d = distanceToSegment(p, s->start(), s->end());
        if (d < best) {
            best = d;
            nearest = s;
        }
    }
    // A gage on a routed stream reads the flow the network carries there.
    if (const StreamNetwork* network = networkOf(model)) {
        double flow = 0.0;
        double distance = 0.0;
        const auto& first = network->streams().front()->segments().front();
        if (network->flowNear(model.aquiferAt(first.centre()), p, flow, distance) && distance <= best)
            return flow;
    }
    if (!nearest)
        return 0.0;
    const std::string key = stringKey(nearest->label());
    double flow = 0.0;
    for (const auto& element : model.elements()) {
        const auto* s = dynamic_cast<const LineSink*>(element.get());
        if (!s || stringKey(s->label()) != key)
            continue;
        flow += s->discharge();
        if (s == nearest)
            break;
    }
    return flow;
}

std::string ExtractWriter::headPointRecord(const Model& model, const ExtractPoint& point, int index)
{
    const PointValues v = pointValues(model, point.x, point.y, point.elevation);
    std::string line = "@ ";
    line.reserve(256);
    appendValue(line, v.x, 14);
    // Field 7 is the recharge with its sign reversed, field 8 the leakage to
    // the MODFLOW coupling grid's cell there.
    const LeakageGrid* grid = leakageGridOf(model);
    const double leakage = grid ? grid->leakageAt(Complex(point.x, point.y)) : 0.0;
    for (double value : {v.y, v.z, v.porosity, v.conductivity, v.base, -v.recharge, leakage, v.head,
                         v.discharge.real(), v.discharge.imag(), v.vx, v.vy, v.vz}) {
        line += ',';
        appendValue(line, value, 14);
    }
    line += ',';
    // The readers need the 15th field: a point asked for without a label
    // (the inspector's) gets one of its own, "PT_" and its number.
    if (point.label.empty()) {
        std::string number = std::to_string(index);
        line += "PT_" + std::string(number.size() < 6 ? 6 - number.size() : 0, '0') + number;
    } else {
        line += point.label;
    }
    // After the label, which the readers take as field 15: the vertical
    // velocity at the base and at the top of the saturated zone.
    for (double value : {v.vzBottom, v.vzTop}) {
        line += ',';
        appendValue(line, value, 14);
    }
    return line;
}

std::string ExtractWriter::gageRecord(double x, double y, double flow, const std::string& label)
{
    return placeRecord("@gage,", x, y, flow, label);
}

std::string ExtractWriter::lakeStageRecord(double x, double y, double stage, const std::string& label)
{
    return placeRecord("@lake_stage,", x, y, stage, label);
}

std::string ExtractWriter::pointRecord(const Model& model, const ExtractPoint& point, int index)
{
    switch (point.kind) {
    case ExtractPoint::Kind::Head: return headPointRecord(model, point, index);
    case ExtractPoint::Kind::Gage: return gageRecord(point.x, point.y, gageFlow(model, point.x, point.y), point.label);
    case ExtractPoint::Kind::Interface: {
        // Three fields: x, y and the interface's elevation (the base where
        // the fresh water reaches down to it).
        const Complex p(point.x, point.y);
        std::string text = "@";
        appendValue(text, point.x, 14);
        text += ',';
        appendValue(text, point.y, 14);
        text += ',';
        appendValue(text, model.aquiferAt(p).interfaceElevation(model.head(p)), 14);
        return text;
    }
    case ExtractPoint::Kind::LakeStage: {
        // Inside a lake its computed stage, elsewhere the water table.
        const Complex p(point.x, point.y);
        double stage = model.head(p);
        if (const StreamNetwork* network = networkOf(model))
            network->lakeStageAt(model.aquiferAt(p), p, stage);
        return lakeStageRecord(point.x, point.y, stage, point.label);
    }
    }
    return {};
}

std::string ExtractWriter::text(const Model& model, const ExtractAction& request, ThreadPool* pool)
{
    try {
        return textOf(model, request, pool);
    } catch (const Unwritable& bad) {
        throw unwritableError("of the extract file", bad.value, 0);
    }
}

void ExtractWriter::appendRecord(
    std::string &out, std::initializer_list<double> values, const std::string &label)
{
    out += ' ';
    for (const double v : values) {
        appendValue(out, v, 14);
        out += ',';
    }
    out += label;
    out += kEol;
}

std::string ExtractWriter::textOf(const Model& model, const ExtractAction& request, ThreadPool* pool)
{
    std::string out;
    // About a line of 200 characters for each element and point: one
    // allocation where growing would copy the text again and again.
    out.reserve(4096 + 200 * (model.elements().size() + request.points.size()));
    out += "* quarn1 extract file of ";
    out += model.title.empty() ? std::string("the model") : model.title;
    out += kEol;
    int index = 0;
    for (const ExtractPoint& point : request.points) {
        ++index;
        try {
            out += pointRecord(model, point, index);
        } catch (const Unwritable& bad) {
            throw unwritableError("at this point", bad.value, point.line);
        }
        out += kEol;
    }
    for (const ElementRequest r : request.requests) {
        switch (r) {
        case ElementRequest::WellDischarge: wellSection(model, Well::Kind::Discharge, false, pool, out); break;
        case ElementRequest::WellHead: wellSection(model, Well::Kind::Head, false, pool, out); break;
        case ElementRequest::PPWellDischarge: wellSection(model, Well::Kind::Discharge, true, pool, out); break;
        case ElementRequest::PPWellHead: wellSection(model, Well::Kind::Head, true, pool, out); break;
        case ElementRequest::TheisWell: theisSection(model, out); break;
        case ElementRequest::LineSinkDischarge: lineSinkSections(model, true, pool, out); break;
        case ElementRequest::LineSinkHead: lineSinkSections(model, false, pool, out); break;
        case ElementRequest::Inhomogeneity: out += PolygonExtract::sections(model); break;
        }
    }
    if (!request.fluxLines.empty()) {
        out += "! flux inspection lines";
        out += kEol;
        for (const FluxLine& flux : request.fluxLines) {
            out += ' ';
            out += flux.label;
            out += ',';
            appendValue(out, model.flux(flux.points), 14);
            out += kEol;
        }
    }
    return out;
}

} // namespace quarn::engine
