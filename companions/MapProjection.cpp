/*
 * Turns projection codes into PROJ reference systems and moves points between two of them. Zone
 * tables are read first, since State Plane codes are looked up in them. The transform's
 * constructor does the choosing: it builds both systems, has PROJ rank the operations between
 * them, takes the first and throws if that one lacks a grid or is a ballpark. What it keeps, the
 * context, both systems and the axis-normalized operation, then serves the point transform and the
 * text exports. The PROJ objects live in the context and must be released before it.
 */
#include "MapProjection.h"

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <proj.h>
#include <proj_experimental.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace quarn::companions {

namespace {

// Owns one PROJ object.
struct Pj
{
    PJ *p = nullptr;
    Pj() = default;
    explicit Pj(PJ *obj) : p(obj) {}
    Pj(Pj &&other) noexcept : p(other.p) { other.p = nullptr; }
    // Swapping hands the old object to the source, whose destructor frees it; assigning an empty
    // temporary thus releases the held object at the end of that statement.
    Pj &operator=(Pj &&other) noexcept
    {
        std::swap(p, other.p);
        return *this;
    }
    ~Pj()
    {
        if (p)
            proj_destroy(p);
    }
    Pj(const Pj &) = delete;
    Pj &operator=(const Pj &) = delete;
};

std::string projError(PJ_CONTEXT *ctx)
{
    const int code = proj_context_errno(ctx);
    const char *text = code ? proj_context_errno_string(ctx, code) : nullptr;
    return text ? text : "unknown PROJ error";
}

std::string describeCode(int code, const std::string &datum)
{
    std::ostringstream text;
    if (code >= 1 && code <= 36)
        text << "UTM zone " << code << " (" << datum << ")";
    else
        text << "State Plane zone " << code << " (" << datum << ")";
    return text.str();
}

// Keeps the projection apart from the datum: the PROJ parameters supply just the conversion, the
// EPSG base supplies the datum, and the axes are fixed as easting then northing in metres. Code 17
// on NAD27, for example, becomes "+proj=utm +zone=17" on EPSG:4267. Codes below 1 and from 37 to
// 100 throw.
Pj makeCrs(PJ_CONTEXT *ctx, int code, const std::string &datum, const ZoneTables &tables)
{
    std::string parameters;
    std::string base;
    if (code >= 1 && code <= 36) {
        parameters = "+proj=utm +zone=" + std::to_string(code);
        base = datum == "NAD27" ? "EPSG:4267" : "EPSG:4269";
    } else if (code >= 101) {
        const auto &table = datum == "NAD27" ? tables.nad27 : tables.nad83;
        const auto it = table.find(code);
        if (it == table.end())
            throw CompanionError("State Plane zone " + std::to_string(code) + " has no definition on " + datum);
        parameters = it->second;
        base = datum == "NAD27" ? "EPSG:4267" : "EPSG:4269";
    } else {
        throw CompanionError("the projection code " + std::to_string(code) + " names no known projection");
    }
    // Without +type=crs, proj_create would read the string as a plain operation, not as a
    // reference system whose conversion can be taken out.
    Pj shape(proj_create(ctx, (parameters + " +type=crs").c_str()));
    if (!shape.p)
        throw CompanionError("PROJ cannot read the projection of " + describeCode(code, datum) + ": "
                             + projError(ctx));
    Pj conversion(proj_crs_get_coordoperation(ctx, shape.p));
    Pj geographic(proj_create(ctx, base.c_str()));
    Pj cs(proj_create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
    if (!conversion.p || !geographic.p || !cs.p)
        throw CompanionError("PROJ cannot build " + describeCode(code, datum) + ": " + projError(ctx));
    Pj crs(proj_create_projected_crs(ctx, describeCode(code, datum).c_str(), geographic.p, conversion.p, cs.p));
    if (!crs.p)
        throw CompanionError("PROJ cannot build " + describeCode(code, datum) + ": " + projError(ctx));
    return crs;
}

// The area in longitude and latitude (degrees) of a box of the source CRS,
// through the CRS's own inverse projection (no datum is involved).
bool geographicArea(PJ_CONTEXT *ctx, PJ *crs, const SourceArea &area, double out[4])
{
    Pj geodetic(proj_crs_get_geodetic_crs(ctx, crs));
    if (!geodetic.p)
        return false;
    Pj toGeo(proj_create_crs_to_crs_from_pj(ctx, crs, geodetic.p, nullptr, nullptr));
    if (!toGeo.p)
        return false;
    // EPSG geographic systems put latitude first; normalizing makes x longitude and y latitude,
    // the order the bounds below rely on.
    Pj normalized(proj_normalize_for_visualization(ctx, toGeo.p));
    if (!normalized.p)
        return false;
    double west = 180, east = -180, south = 90, north = -90;
    bool any = false;
    // Samples 5 by 5 points rather than the corners alone, because straight edges in the
    // projection generally curve in longitude and latitude and can reach beyond the corners. With
    // xmin 0 and xmax 400 the columns lie at 0, 100, 200, 300 and 400.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            PJ_COORD c = proj_coord(area.xmin + (area.xmax - area.xmin) * i / 4.0,
                                    area.ymin + (area.ymax - area.ymin) * j / 4.0, 0, 0);
            c = proj_trans(normalized.p, PJ_FWD, c);
            // PROJ reports a failed point as HUGE_VAL; such points are skipped and the box comes
            // from the rest.
            if (!std::isfinite(c.xy.x) || !std::isfinite(c.xy.y) || c.xy.x == HUGE_VAL)
                continue;
            any = true;
            west = std::min(west, c.xy.x);
            east = std::max(east, c.xy.x);
            south = std::min(south, c.xy.y);
            north = std::max(north, c.xy.y);
        }
    if (!any)
        return false;
    out[0] = west, out[1] = south, out[2] = east, out[3] = north;
    return true;
}

} // namespace

std::map<int, std::string> readZoneTable(const std::string &path)
{
    std::istringstream in(readWholeFile(path));
    std::map<int, std::string> table;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line.substr(first));
        int code = 0;
        std::string parameters;
        // The code is read first and the rest of the line is its parameters, so "101 +proj=tmerc
        // +k=1" gives key 101 and the text "+proj=tmerc +k=1". A code without parameters throws.
        if (!(fields >> code) || !std::getline(fields, parameters)
            || parameters.find_first_not_of(" \t") == std::string::npos)
            throw CompanionError(path + " holds a line that is no zone: " + line);
        // A code listed twice keeps its last line.
        table[code] = parameters.substr(parameters.find_first_not_of(" \t"));
    }
    return table;
}

ZoneTables ZoneTables::read(const std::string &nad27Path, const std::string &nad83Path)
{
    return ZoneTables{readZoneTable(nad27Path), readZoneTable(nad83Path)};
}

struct MapTransform::Impl
{
    PJ_CONTEXT *ctx = nullptr;
    Pj op;
    Pj from, to;
    // Member destructors run after this body, when the context would already be gone, so the PJ
    // objects are released here first by assigning empty ones.
    ~Impl()
    {
        op = Pj();
        from = Pj();
        to = Pj();
        if (ctx)
            proj_context_destroy(ctx);
    }
};

MapTransform::MapTransform(int fromCode, const std::string &datum, int toCode, const ZoneTables &tables,
                           const std::optional<SourceArea> &area)
    : MapTransform(fromCode, datum, toCode, datum, tables, area)
{
}

MapTransform::MapTransform(int fromCode, const std::string &fromDatum, int toCode, const std::string &toDatum,
                           const ZoneTables &tables, const std::optional<SourceArea> &area)
    : d(std::make_unique<Impl>())
{
    // Checked before makeCrs, which takes any datum other than NAD27 as NAD83.
    for (const std::string &datum : {fromDatum, toDatum})
        if (datum != "NAD27" && datum != "NAD83")
            throw CompanionError("the datum must be NAD27 or NAD83, not \"" + datum + "\"");
    // The Impl is already owned by d, so a throw from here on still releases the context and the
    // systems built so far.
    d->ctx = proj_context_create();
    if (!d->ctx)
        throw CompanionError("PROJ cannot start");
    proj_context_set_enable_network(d->ctx, 0);
    proj_log_level(d->ctx, PJ_LOG_NONE);
    d->from = makeCrs(d->ctx, fromCode, fromDatum, tables);
    d->to = makeCrs(d->ctx, toCode, toDatum, tables);
    const Pj &from = d->from;
    const Pj &to = d->to;

    PJ_OPERATION_FACTORY_CONTEXT *factory = proj_create_operation_factory_context(d->ctx, nullptr);
    if (!factory)
        throw CompanionError("PROJ cannot search transformations: " + projError(d->ctx));
    // Rank by accuracy whatever is installed, so that a missing grid shows up
    // as the best way being unusable instead of being passed over silently.
    proj_operation_factory_context_set_grid_availability_use(d->ctx, factory, PROJ_GRID_AVAILABILITY_IGNORED);
    // Lets an operation qualify when its area of use merely overlaps the box, instead of having to
    // contain it.
    proj_operation_factory_context_set_spatial_criterion(d->ctx, factory,
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    double box[4];
    // If no point of the box can be converted, the search runs without an area of interest.
    if (area && geographicArea(d->ctx, from.p, *area, box))
        proj_operation_factory_context_set_area_of_interest(d->ctx, factory, box[0], box[1], box[2], box[3]);
    PJ_OBJ_LIST *ops = proj_create_operations(d->ctx, from.p, to.p, factory);
    proj_operation_factory_context_destroy(factory);
    const int count = ops ? proj_list_get_count(ops) : 0;
    if (count == 0) {
        if (ops)
            proj_list_destroy(ops);
        throw CompanionError("PROJ knows no way from " + describeCode(fromCode, fromDatum) + " to "
                             + describeCode(toCode, toDatum));
    }
    // PROJ puts the most relevant operation first. proj_list_get returns an object of its own, so
    // the list can be destroyed at once.
    Pj best(proj_list_get(d->ctx, ops, 0));
    proj_list_destroy(ops);

    if (!proj_coordoperation_is_instantiable(d->ctx, best.p)) {
        std::string missing;
        const int grids = proj_coordoperation_get_grid_used_count(d->ctx, best.p);
        for (int i = 0; i < grids; ++i) {
            const char *shortName = nullptr;
            int available = 0;
            proj_coordoperation_get_grid_used(d->ctx, best.p, i, &shortName, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, &available);
            if (!available && shortName)
                missing += (missing.empty() ? "" : ", ") + std::string(shortName);
        }
        throw CompanionError("the datum shift from " + describeCode(fromCode, fromDatum) + " to "
                             + describeCode(toCode, toDatum) + " needs the PROJ grid "
                             + (missing.empty() ? std::string("file it names") : missing)
                             + ", which is not installed; nothing was reprojected");
    }
    // A ballpark operation needs no grid and so passes the test above, although it does not
    // account for the datum difference.
    if (proj_coordoperation_has_ballpark_transformation(d->ctx, best.p))
        throw CompanionError("PROJ knows no datum shift from " + describeCode(fromCode, fromDatum) + " to "
                             + describeCode(toCode, toDatum)
                             + " for this area, only an approximation; nothing was reprojected");
    // Fixes the axis order to easting, northing on both sides. This normalized operation, not
    // best, is what transform() runs and pipeline() exports, so the two agree.
    d->op = Pj(proj_normalize_for_visualization(d->ctx, best.p));
    if (!d->op.p)
        throw CompanionError("PROJ cannot use the transformation: " + projError(d->ctx));
}

MapTransform::~MapTransform() = default;

void MapTransform::transform(double &x, double &y) const
{
    PJ_COORD c = proj_coord(x, y, 0, 0);
    c = proj_trans(d->op.p, PJ_FWD, c);
    // The caller's x and y are assigned after this check, so a point that fails leaves them
    // unchanged.
    if (!std::isfinite(c.xy.x) || !std::isfinite(c.xy.y) || c.xy.x == HUGE_VAL) {
        std::ostringstream text;
        text.precision(15);
        text << "PROJ cannot transform the point " << x << ", " << y;
        throw CompanionError(text.str());
    }
    x = c.xy.x;
    y = c.xy.y;
}

std::string MapTransform::description() const
{
    const char *name = proj_get_name(d->op.p);
    return name ? name : "";
}

std::string MapTransform::sourceWkt() const
{
    // The text belongs to PROJ and is tied to the object; returning a std::string copies it out.
    const char *wkt = proj_as_wkt(d->ctx, d->from.p, PJ_WKT2_2019, nullptr);
    return wkt ? wkt : "";
}

std::string MapTransform::targetWkt() const
{
    const char *wkt = proj_as_wkt(d->ctx, d->to.p, PJ_WKT2_2019, nullptr);
    return wkt ? wkt : "";
}

std::string MapTransform::pipeline() const
{
    const char *text = proj_as_proj_string(d->ctx, d->op.p, PJ_PROJ_5, nullptr);
    return text ? text : "";
}

} // namespace quarn::companions
