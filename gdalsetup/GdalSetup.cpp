#include "GdalSetup.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_http.h>
#include <cpl_string.h>
#include <cpl_vsi_virtual.h>
#include <gdal_priv.h>
#include <ogr_srs_api.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace quarn::gdalsetup {

const char *const kImageReaders[] = {"GTiff", "JPEG", "PNG", "GIF", "BMP", "EHdr", "ENVI", "GenBin", "LAN", nullptr};

namespace {

// The vector readers of the base maps and the converters: shapefiles,
// drawings (DXF, DGN, DWG) and SDTS transfers.
const char *const kVectorReaders[] = {"ESRI Shapefile", "DXF", "DGN", "CAD", "OGR_SDTS", nullptr};

// GDAL's own file systems that stay: memory files (GDAL's drivers use them
// inside), pieces of a file and gzip streams.  Every other one is a network
// service or reads inside archives, and a name that reaches one of those
// comes from a file, not from the program.
const char *const kKeptFileSystems[] = {"/vsimem/", "/vsisubfile/", "/vsigzip/", nullptr};

// The name this thread may open now (set by openLocalDataset()), or null:
// then nothing opens.
thread_local const std::string *tOpenable = nullptr;

struct Reader
{
    GDALDataset *(*open)(GDALOpenInfo *) = nullptr;
    GDALDataset *(*openWithDriver)(GDALDriver *, GDALOpenInfo *) = nullptr;
};
// Filled once under startGdal()'s once-flag, read only afterwards.
std::map<const GDALDriver *, Reader> gReaders;

bool holdsAtNoCase(const std::string &text, std::size_t from, const char *suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (text.size() - from < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[from + i])) != suffix[i])
            return false;
    return true;
}

// The name itself, or one of its side files that GDAL looks for by appending
// to it: overviews (".ovr"), an ERDAS auxiliary file (".aux"), a mask (".msk"),
// and theirs in turn.
bool isOwnSideFile(const std::string &name, const std::string &base)
{
    if (name.compare(0, base.size(), base) != 0)
        return false;
    std::size_t at = base.size();
    while (at < name.size()) {
        bool known = false;
        for (const char *suffix : {".ovr", ".aux", ".msk"})
            if (holdsAtNoCase(name, at, suffix)) {
                at += 4;
                known = true;
                break;
            }
        if (!known)
            return false;
    }
    return true;
}

// Every reader's open goes through here: the file being opened by
// openLocalDataset() and its own side files open, nothing else.  GDAL opens
// the names it finds in files (an overview file named in an image's metadata)
// through the same drivers, and they are refused here.
GDALDataset *guardedOpen(GDALDriver *driver, GDALOpenInfo *info)
{
    const auto reader = gReaders.find(driver);
    if (reader == gReaders.end() || !tOpenable || !info->pszFilename
        || !isOwnSideFile(info->pszFilename, *tOpenable))
        return nullptr;
    if (reader->second.open)
        return reader->second.open(info);
    return reader->second.openWithDriver ? reader->second.openWithDriver(driver, info) : nullptr;
}

// A file system that has nothing: every name is missing, nothing is written.
class NoFileSystem : public VSIFilesystemHandler
{
public:
    VSIVirtualHandle *Open(const char *, const char *, bool bSetError, CSLConstList) override
    {
        if (bSetError)
            VSIError(VSIE_FileError, "this program reads no network or archive files");
        errno = ENOENT;
        return nullptr;
    }
    int Stat(const char *, VSIStatBufL *, int) override
    {
        errno = ENOENT;
        return -1;
    }
    bool IsLocal(const char *) override { return false; }
};

CPLHTTPResult *refuseRequest(const char *, CSLConstList, GDALProgressFunc, void *, CPLHTTPFetchWriteFunc, void *,
                             void *)
{
    auto *result = static_cast<CPLHTTPResult *>(CPLCalloc(1, sizeof(CPLHTTPResult)));
    result->nStatus = 1;
    result->pszErrBuf = CPLStrdup("this program makes no network requests");
    return result;
}

bool listed(const char *const *names, const char *name)
{
    for (; *names; ++names)
        if (std::string(*names) == name)
            return true;
    return false;
}

} // namespace

void startGdal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // No ".aux.xml": it may name any dataset as the image's overviews.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
        GDALDriverManager *drivers = GetGDALDriverManager();
        for (int i = 0; i < drivers->GetDriverCount(); ++i) {
            GDALDriver *driver = drivers->GetDriver(i);
            const char *name = driver->GetDescription();
            if (listed(kImageReaders, name) || listed(kVectorReaders, name)) {
                gReaders[driver] = {driver->pfnOpen, driver->pfnOpenWithDriverArg};
                driver->pfnOpen = nullptr;
                driver->pfnOpenWithDriverArg = guardedOpen;
            } else {
                // Writers stay (a virtual raster in memory for the warper, a
                // drawing for the converters); they open nothing, so neither
                // a side file nor a name with their prefix ("MEM:::") reaches
                // them.
                driver->pfnOpen = nullptr;
                driver->pfnOpenWithDriverArg = nullptr;
                driver->pfnIdentify = nullptr;
                driver->pfnIdentifyEx = nullptr;
            }
        }
        // The network and archive file systems give way to one that has no
        // files.  The replaced handlers stay allocated, as GDAL never frees a
        // replaced handler: they are kept in reach here, for the life of the
        // process, so that a leak check does not take them for lost.
        // A file system's other form, "/vsicurl?url=...", is no prefix of its
        // own in the list, yet reaches it: that form goes too.
        // (Held through a pointer, so that no destructor at exit drops them.)
        static auto *const replaced = new std::vector<VSIFilesystemHandler *>;
        char **prefixes = VSIFileManager::GetPrefixes();
        for (char **p = prefixes; p && *p; ++p) {
            const std::string prefix = *p;
            if (prefix.rfind("/vsi", 0) != 0 || listed(kKeptFileSystems, *p))
                continue;
            replaced->push_back(VSIFileManager::GetHandler(prefix.c_str()));
            VSIFileManager::InstallHandler(prefix, new NoFileSystem);
            if (prefix.back() == '/')
                VSIFileManager::InstallHandler(prefix.substr(0, prefix.size() - 1) + "?", new NoFileSystem);
        }
        CSLDestroy(prefixes);
        CPLHTTPSetFetchCallback(refuseRequest, nullptr);
        OSRSetPROJEnableNetwork(FALSE);
    });
}

namespace {

// While it lives, this thread may open `path` and its own side files.
class OpenScope
{
public:
    explicit OpenScope(const std::string &path) : mOuter(tOpenable), mPath(path) { tOpenable = &mPath; }
    ~OpenScope() { tOpenable = mOuter; }
    OpenScope(const OpenScope &) = delete;
    OpenScope &operator=(const OpenScope &) = delete;

private:
    const std::string *mOuter;
    std::string mPath;
};

// The absolute form GDAL is given for `path`, or the empty text when the name
// is refused.
std::string localDatasetName(const std::string &path)
{
    if (path.empty() || path.rfind("/vsi", 0) == 0 || path.find('\0') != std::string::npos)
        return std::string();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::string();
    return absolute.lexically_normal().string();
}

} // namespace

GDALDatasetH openLocalDataset(const std::string &path, unsigned flags, const char *const *readers,
                              const char *const *options)
{
    startGdal();
    const std::string name = localDatasetName(path);
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(name, error))
        return nullptr;
    const OpenScope scope(name);
    GDALDatasetH dataset = GDALOpenEx(name.c_str(), flags, readers, options, nullptr);
    if (dataset && GDALGetRasterCount(dataset) > 0) {
        // GDAL looks for overviews and masks beside an image at their first
        // use, which may be long after this open: looked for now, while the
        // image's own side files may open.
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        GDALGetOverviewCount(band);
        GDALGetMaskFlags(band);
    }
    return dataset;
}

} // namespace quarn::gdalsetup
