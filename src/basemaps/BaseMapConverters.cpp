/*
 * Converts map files of several outside formats to BBM, and BBM to DXF, by running companion
 * programs. CONVERT_Click picks the command; each one shows its introduction, asks for an input
 * and an output file, collects a zone or layer name where needed, runs its program or chain of
 * programs and reports in a message box. Cancelling a file dialog throws SilentEnd, which the
 * command catches to end without a box. The commands share the introduction flags and the
 * remembered folders in the context. The BBM to DXF, DLG and SDTS commands work in a temporary
 * folder under fixed file names.
 */
#include "basemaps/BaseMapConverters.h"

#include "base/FailureReport.h"
#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "basemaps/CompanionRun.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "base/SaveFile.h"
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace quarn {

namespace {

// Ends a command at once without a message (the classic error trap).
struct SilentEnd
{
};

// Joins with carriage returns, the line separator used in this program's message texts. The lines
// are read as Latin-1, so a literal with characters outside that set would come out wrong.
QString joinLines(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines)
        out << QString::fromLatin1(line);
    return out.join(QLatin1Char('\r'));
}

// Step 1: the introduction box while the flag is false.  False: Cancel.
bool introduction(CompanionContext &c, const ConverterIntroFlags &flags, int index, const QString &title,
                  const QString &text, MsgIcon icon)
{
    // A flag that is already true counts as consent, so the box is skipped and the command goes
    // on. This function only reads the flag; CONVERT_Click or ToolsConvertShape sets it. The index
    // must be the command's own menu index, 0 to 5.
    if (flags[std::size_t(index)])
        return true;
    return c.prompter.message(text, MsgButtons::OkCancel, icon, title) == MsgAnswer::Ok;
}

// A default extension the file dialog can use ("bbm"); the classic "*" forms
// name none.
QString dialogExtension(const QString &extension)
{
    // "SHP" passes unchanged, while "*" and "*.bbm" both give an empty extension.
    return extension.contains(QLatin1Char('*')) ? QString() : extension;
}

// Steps 2, 4 and 5: the input dialog in its remembered folder; the chosen
// file's folder is recorded.  Cancel ends the command.
QString inputDialog(CompanionContext &c, const QString &entry, const QString &title, const QString &extension,
                    const QString &filter)
{
    FileDialogRequest request;
    request.title = title;
    request.startFolder = c.folders.read(entry);
    request.filter = filter;
    request.defaultExtension = dialogExtension(extension);
    const QString path = c.prompter.openFile(request);
    // An empty path is how the dialog reports Cancel. The throw comes before the folder is
    // recorded, so a cancelled dialog leaves the remembered folder as it was.
    if (path.isEmpty())
        throw SilentEnd{};
    c.folders.record(entry, GetPathFromFile(path));
    return path;
}

// What one command wants from its output dialog. outputDialog reads the start folder under entry
// but does not record the chosen one; the command does that itself once a name has been accepted.
struct OutputDialog
{
    QString entry;
    QString title;
    QString extension;
    QString filter;
    QString proposed;
    // Handed to the dialog as overwritePrompt. The question that outputDialog asks about an
    // existing file is still put afterwards.
    bool askBeforeChoosing = false;    // the shapefile command's save dialog
    // While this is false, the dialog opens again after No with the name first proposed.
    bool proposeRefused = false;       // after No, propose the refused name
    QString boxTitle = QStringLiteral("File Exists");
    // Applied to the chosen path before the test for an existing file, so the question concerns
    // the name that is really written.
    std::function<QString(const QString &)> adjust; // the DLG command's ".bbm"
};

// Steps 7 and 8: the output dialog, repeated until a name is accepted.  An
// existing file is not deleted on Yes: the program replaces it when its new
// file is complete.
QString outputDialog(CompanionContext &c, const OutputDialog &d)
{
    FileDialogRequest request;
    request.title = d.title;
    request.startFolder = c.folders.read(d.entry);
    request.filter = d.filter;
    request.defaultExtension = dialogExtension(d.extension);
    request.overwritePrompt = d.askBeforeChoosing;
    request.fileName = d.proposed;
    // The loop ends in one of three ways: Cancel throws, a new name is returned at once, and an
    // existing name is returned after Yes. On No the same request is shown again.
    for (;;) {
        QString path = c.prompter.saveFile(request);
        if (path.isEmpty())
            throw SilentEnd{};
        if (d.adjust)
            path = d.adjust(path);
        // Must follow adjust. With the DLG command, choosing "roads" tests and returns
        // "roads.bbm"; testing earlier would miss an existing "roads.bbm".
        if (!QFileInfo::exists(path))
            return path;
        if (c.prompter.message(QStringLiteral("File already exists! Overwrite?"), MsgButtons::YesNo,
                               MsgIcon::Question, d.boxTitle)
            == MsgAnswer::Yes)
            return path;
        if (d.proposeRefused)
            request.fileName = path;
    }
}

// A zone typed into an input box: the whole text a number (dm: its leading
// number, blanks inside skipped), rounded half to even into 16 bits.
std::optional<qint16> zoneOf(const QString &text, bool leading)
{
    // Text that is no number and a value that cInt refuses both end as nullopt, so callers have
    // one case to handle. Half to even means 16.5 gives 16 and 17.5 gives 18. "17N" gives 17 when
    // leading is true and nullopt when it is false.
    try {
        if (leading)
            return cInt(valNumber(text));
        const std::optional<double> value = parseNumber(text);
        if (!value)
            return std::nullopt;
        return cInt(*value);
    } catch (const QuarnError &) {
        return std::nullopt;
    }
}

// ToolsConvertDLG appends a file name directly to this result, so the folder has to end with its
// separator.
QString folderOf(const QString &path)
{
    return GetPathFromFile(path);
}

// For a program that was started but did not succeed; the reason goes on a line of its own below
// the file name.
void conversionFailedBox(CompanionContext &c, const QString &inputName, const QString &reason)
{
    c.prompter.message(inputName + QStringLiteral(" could not be converted.\r") + reason, MsgButtons::Ok,
                       MsgIcon::Critical, QStringLiteral("Conversion Failed"));
}

// Adds the reason on a new line, or nothing when the outcome has no message, so that the box does
// not end in an empty line.
QString withReason(const QString &text, const CompanionOutcome &outcome)
{
    return outcome.message.isEmpty() ? text : text + QLatin1Char('\r') + outcome.message;
}

// The caller owns the folder through the returned object: QTemporaryDir deletes the folder and its
// contents when it is destroyed. The object must therefore live until the last program has run and
// the result has been copied out. Qt replaces the XXXXXX with characters that make the name
// unique.
QTemporaryDir makeWorkFolder()
{
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/quarn-convert-XXXXXX"));
    if (!work.isValid())
        throw QuarnError(75, QStringLiteral("No temporary folder could be made"));
    return work;
}

// Turns the copy's false into an exception, so that the steps of a chain can follow each other
// without a test after each one.
void copyOrThrow(const QString &source, const QString &target)
{
    if (!replaceFileWithCopy(source, target))
        throw QuarnError(75, QStringLiteral("Path/File access error: %1").arg(target));
}

// Runs a program of a chain whose failure ends the chain with the chain's box.
void runChainStep(CompanionContext &c, const QString &program, const QStringList &arguments, const QString &folder)
{
    noexecutable(c.prompter, program);
    // The outcome's message becomes the text of the error, which is what the calling command's
    // catch block adds to its box. Steps that need a different reaction when the program does not
    // start call runCompanionProgram themselves.
    const CompanionOutcome outcome = runCompanionProgram(c.runner, program, arguments, folder);
    if (!outcome.succeeded)
        throw QuarnError(outcome.message);
}

} // namespace

// --- proposed names ---------------------------------------------------------

QString proposedShapeOutput(const QString &inputName)
{
    // Cuts the last four characters without looking at them: "roads.shp" gives "roads.bbm". A
    // shorter name gives an empty string, which ToolsConvertShape takes as a reason to stop.
    if (inputName.size() < 4)
        return QString();
    return inputName.left(inputName.size() - 4) + QStringLiteral(".bbm");
}

// Cuts the last two characters and keeps the dot: "area.dm" becomes "area." and then "area.bbm".
// The ending is tested on the path but cut from the name, so inputName has to be the tail of
// inputPath.
QString proposedDmOutput(const QString &inputPath, const QString &inputName)
{
    if (inputName.size() < 2)
        return QString();
    const QString stem = inputName.left(inputName.size() - 2);
    return inputPath.endsWith(QLatin1String("dm")) ? stem + QStringLiteral("bbm") : stem;
}

// A known ending is swapped, so "site.dwg" gives "site.bbm". Any other name keeps its ending and
// gets a second one: "site.old" gives "site.old.bbm". The comparison is case-sensitive, so
// "site.DWG" gives "site.DWG.bbm".
QString proposedCadOutput(const QString &inputName)
{
    if (inputName.endsWith(QLatin1String("dwg")) || inputName.endsWith(QLatin1String("dxf")))
        return inputName.left(inputName.size() - 3) + QStringLiteral("bbm");
    return inputName + QStringLiteral(".bbm");
}

// "site.bbm" gives "site.dxf" and "site" gives "site.dxf" too, the first by swapping three
// letters, the second by appending. inputName must be the tail of inputPath, since the ending is
// tested on one and cut from the other.
QString proposedDxfOutput(const QString &inputPath, const QString &inputName)
{
    if (inputPath.endsWith(QLatin1String("bbm")))
        return inputName.left(inputName.size() - 3) + QStringLiteral("dxf");
    return inputName + QStringLiteral(".dxf");
}

// Unlike the other proposals this one keeps the folder: "C:/maps/roads.dlg" gives
// "C:/maps/roads.bbm". A path with another ending is proposed unchanged, and dlgOutputPath adds
// ".bbm" after the choice.
QString proposedDlgOutput(const QString &inputPath)
{
    if (inputPath.endsWith(QLatin1String("dlg")))
        return inputPath.left(inputPath.size() - 3) + QStringLiteral("bbm");
    return inputPath;
}

// Appends and never swaps: "roads.bbm" stays as it is, "roads.dlg" becomes "roads.dlg.bbm". An
// input proposed under its own name therefore gets a different output name, unless it already ends
// in ".bbm".
QString dlgOutputPath(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".bbm")) ? chosen : chosen + QStringLiteral(".bbm");
}

// --- the menu ---------------------------------------------------------------

void CONVERT_Click(CompanionContext &context, ConverterIntroFlags &ConverterIntroShown, int Index)
{
    // The case numbers are also the flag indices that the commands pass to introduction; a command
    // that moves in the menu needs both changed together.
    switch (Index) {
    case 0: ToolsConvertDLG(context, ConverterIntroShown); break;
    case 1: ToolsConvertSDTS(context, ConverterIntroShown); break;
    case 2: ToolsConvertDM(context, ConverterIntroShown); break;
    case 3: ToolsConvertDXF(context, ConverterIntroShown); break;
    case 4: ToolsBBMtoDXF(context, ConverterIntroShown); break;
    // Returns instead of breaking because ToolsConvertShape sets its own flag, and does so only
    // once its program has started.
    case 5: ToolsConvertShape(context, ConverterIntroShown); return;
    // Must leave before the assignment below, which would otherwise index the flags with an
    // unknown number.
    default: return;
    }
    // Reached whenever the command returns, also after Cancel in the introduction or in a dialog,
    // so these five introductions are not shown a second time.
    ConverterIntroShown[std::size_t(Index)] = true;
}

// --- shapefile to BBM -----------------------------------------------------

void ToolsConvertShape(CompanionContext &c, ConverterIntroFlags &flags)
{
    // Runs SHPCONV.EXE directly on the chosen files, without a temporary folder. A successful
    // conversion shows no box; a program that ran and failed does.
    const QString title = QStringLiteral("Shapefile to BBM Conversion");
    const QString text = joinLines({"This utility will convert ESRI Shapefiles (SHP) to Binary ",
                                    "BaseMap format (BBM).  The projection and units of ",
                                    "the Shapefile will be maintained.  Compatibility with a ",
                                    "commercial product does not constitute endorsement ",
                                    "by the QVA.  Do you want to continue? "});
    if (!introduction(c, flags, 5, title, text, MsgIcon::None))
        return;
    try {
        const QString input = inputDialog(c, QStringLiteral("Default Shape input conversion path"),
                                          QStringLiteral("Shapefile to be converted to BBM"), QStringLiteral("SHP"),
                                          QStringLiteral("Shapefiles (*.shp)|*.shp|All files (*.*)|*.*"));
        const QString inputName = GetNameFromFile(input);
        const QString proposed = proposedShapeOutput(inputName);
        // An input name under four characters ends the command without a message, before the
        // output dialog appears.
        if (proposed.isEmpty())
            return;
        OutputDialog d;
        d.entry = QStringLiteral("Default Shape output conversion path");
        d.title = QStringLiteral("Output BBM file name");
        d.extension = QStringLiteral("bbm");
        d.filter = QStringLiteral("Shapefiles (*.bbm)|*.bbm");
        d.proposed = proposed;
        d.askBeforeChoosing = true;
        d.proposeRefused = true;
        const QString output = outputDialog(c, d);
        // Recorded after the name is accepted but before the program runs, so the folder is
        // remembered even when the conversion fails.
        c.folders.record(d.entry, folderOf(output));
        noexecutable(c.prompter, QStringLiteral("SHPCONV.EXE"));
        const CompanionOutcome outcome =
            runCompanionProgram(c.runner, QStringLiteral("SHPCONV.EXE"), {input, output}, folderOf(input));
        // Leaving here keeps the flag false, so the introduction appears again at the next
        // attempt. It also keeps the box below for programs that really ran.
        if (!outcome.started)
            return;
        flags[5] = true;
        if (!outcome.succeeded)
            conversionFailedBox(c, inputName, outcome.message);
    } catch (const SilentEnd &) {
    } catch (const QuarnError &) {
    }
}

// --- digital map to BBM ------------------------------------------------------

void ToolsConvertDM(CompanionContext &c, ConverterIntroFlags &flags)
{
    // Asks for the zone after both file dialogs, then has DMCONV.EXE write three files: the chosen
    // BBM file and the .tx and .tp import files.
    const QString text = joinLines({
        "This tool converts the 'old' QUARN digital map format (DM format) into",
        "the binary basemap used by this program.  The DM format allows the inclusion",
        "of digitized heads along streams and of points of known head for calibration",
        "(piezometers).  This program uses the new test point import files and text",
        "label import files (.tp and .tx files).",
        "",
        "When this tool is run, <filename>.dm, three files will be created: ",
        "   -- the binary base map file <filename>.bbm",
        "   -- the text label import file <filename>.tx",
        "   -- the test point import file <filename>.tp",
        "",
        "Use the Tools/Import... commands to import the test points and text labels.",
        "",
        "Press OK to proceed or Cancel to abort the conversion process",
    });
    if (!introduction(c, flags, 2, QStringLiteral("VORK DM Converter"), text, MsgIcon::Information))
        return;
    try {
        const QString title = QStringLiteral("Convert VORK digital map file");
        const QString input = inputDialog(c, QStringLiteral("Default DM conversion path"), title, QStringLiteral("*"),
                                          QStringLiteral("VORK digital map files|*.dm|All files|*.*"));
        const QString inputName = GetNameFromFile(input);
        const QString proposed = proposedDmOutput(input, inputName);
        // Tests the name and not the proposal, because an empty proposal is allowed here: the
        // two-character name "ab" proposes nothing, yet the output dialog still opens.
        if (inputName.size() < 2)
            return;
        OutputDialog d;
        d.entry = QStringLiteral("Default DM output conversion path");
        d.title = title;
        d.extension = QStringLiteral("*");
        d.filter = QStringLiteral("BBM Files (*.bbm)|*.bbm|All files (*.*)|*.*");
        d.proposed = proposed;
        const QString output = outputDialog(c, d);
        c.folders.record(d.entry, folderOf(output));
        const std::optional<QString> answer =
            c.prompter.inputBox({QStringLiteral("What is the UTM zone for the DM file? "), QStringLiteral("Enter data"),
                                 QString()});
        // Cancel gives no value and OK on an empty box gives an empty one; both end the command
        // without a message. The same holds for an answer that zoneOf cannot use.
        if (!answer || answer->isEmpty())
            return;
        const std::optional<qint16> zone = zoneOf(*answer, true);
        if (!zone)
            return;
        // Takes the part before the first dot, not the last: "area.v2.dm" gives "area", and so
        // "area.tx" and "area.tp".
        const QString base = inputName.section(QLatin1Char('.'), 0, 0);
        noexecutable(c.prompter, QStringLiteral("DMCONV.EXE"));
        // The input, .tx and .tp names carry no folder, so they depend on the program running in
        // the input's folder. The output may lie elsewhere and is passed as chosen.
        const CompanionOutcome outcome = runCompanionProgram(
            c.runner, QStringLiteral("DMCONV.EXE"),
            {inputName, output, QString::number(*zone), QStringLiteral("100"), base + QStringLiteral(".tx"),
             base + QStringLiteral(".tp")},
            folderOf(input));
        if (!outcome.started)
            return;
        // Both tests are needed for the success box: the program has to report success and the
        // output file has to exist.
        if (outcome.succeeded && QFileInfo::exists(output))
            c.prompter.message(QStringLiteral("Finished converting %1 to %2.").arg(inputName, output), MsgButtons::Ok,
                               MsgIcon::Information, QStringLiteral("Conversion Complete"));
        else
            c.prompter.message(withReason(QStringLiteral("Unrecoverable error during DM file conversion"), outcome),
                               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
    } catch (const SilentEnd &) {
    } catch (const QuarnError &) {
    }
}

// --- drawing file to BBM -----------------------------------------------------

void ToolsConvertDXF(CompanionContext &c, ConverterIntroFlags &flags)
{
    // Collects input, output and zone in the try block and runs CADCONV.EXE after it. Giving up on
    // a question ends quietly, while a program that does not start or fails gets a box.
    const QString text =
        joinLines({"This tool provides conversion from DXF or DWG files (e.g. from CAD programs) to the",
                   "binary base map format used by this program.  It is assumed that the user has",
                   "exported the DXF file from another data source and stored them on the local disk.", "",
                   "Press OK to proceed or Cancel to abort the conversion process"});
    if (!introduction(c, flags, 3, QStringLiteral("CAD File Converter"), text, MsgIcon::Information))
        return;
    // Declared ahead of the try block because the run and its messages below still need all three.
    QString output;
    qint16 zone = 0;
    QString input;
    try {
        input = inputDialog(c, QStringLiteral("Default DXF conversion path"), QStringLiteral("Convert CAD file"),
                            QStringLiteral("*"), QStringLiteral("CAD files (*.dwg; *.dxf)|*.dwg;*.dxf"));
        OutputDialog d;
        d.entry = QStringLiteral("Default DXF conversion output path");
        d.title = QStringLiteral("Output BBM file name");
        d.extension = QStringLiteral("*");
        d.filter = QStringLiteral("Binary Base Map files|*.bbm");
        d.proposed = proposedCadOutput(GetNameFromFile(input));
        output = outputDialog(c, d);
        c.folders.record(d.entry, folderOf(output));
        const std::optional<QString> answer = c.prompter.inputBox(
            {QStringLiteral("Enter the projection zone for the map:"), QStringLiteral("BBM Zone"), QStringLiteral("0")});
        if (!answer || answer->isEmpty())
            return;
        // Here the whole answer must be a number, so "17N" ends the command. The proposed "0" is
        // accepted as zone 0.
        const std::optional<qint16> parsed = zoneOf(*answer, false);
        if (!parsed)
            return;
        zone = *parsed;
    } catch (const SilentEnd &) {
        return;
    } catch (const QuarnError &) {
        return;
    }
    noexecutable(c.prompter, QStringLiteral("CADCONV.EXE"));
    // This program runs in the output's folder, unlike SHPCONV.EXE and DMCONV.EXE, which run in
    // the input's folder.
    const CompanionOutcome outcome = runCompanionProgram(c.runner, QStringLiteral("CADCONV.EXE"),
                                                         {input, output, QString::number(zone)}, folderOf(output));
    // Tested before succeeded, so that a program that could not be started gets the hint about the
    // Application Path and not the box for a failed conversion.
    if (!outcome.started) {
        c.prompter.message(QStringLiteral("Error encountered when trying to run CADCONV.EXE.\r"
                                          "Make sure CADCONV.EXE is in the Application Path."),
                           MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        return;
    }
    if (!outcome.succeeded) {
        conversionFailedBox(c, GetNameFromFile(input), outcome.message);
        return;
    }
    // After a successful run, ADINIT.DAT in the program folder decides which box is shown. The
    // name is appended directly, so programFolder() has to end with a separator.
    if (FileExists(programFolder() + QStringLiteral("ADINIT.DAT")))
        c.prompter.message(QStringLiteral("DXF to BBM conversion completed."), MsgButtons::Ok, MsgIcon::Information,
                           QStringLiteral("Conversion Complete"));
    else
        c.prompter.message(QStringLiteral("Missing ADINIT.DAT in QUARN Directory"), MsgButtons::Ok, MsgIcon::Critical,
                           QStringLiteral("Error"));
}

// --- BBM to DXF --------------------------------------------------------------

void ToolsBBMtoDXF(CompanionContext &c, ConverterIntroFlags &flags)
{
    // Has MAPTODXF.EXE work on a copy under a fixed name and fetches the result from the temporary
    // folder. The program never sees the user's own paths, and the chosen output is touched only
    // at the very end.
    const QString text =
        joinLines({"This tool provides conversion from BBM files into DXF files (e.g. for use in CAD programs).",
                   "You will be prompted for the layer name to be used in the DXF file.", "",
                   "Press OK to proceed or Cancel to abort the conversion process"});
    if (!introduction(c, flags, 4, QStringLiteral("CAD File Converter"), text, MsgIcon::Information))
        return;
    try {
        const QString input = inputDialog(c, QStringLiteral("Default BBM to DXF conversion path"),
                                          QStringLiteral("Convert BBM file to DXF"), QStringLiteral("*"),
                                          QStringLiteral("BBM files (*.bbm)|*.bbm"));
        OutputDialog d;
        d.entry = QStringLiteral("Default BBM to DXF conversion output path");
        d.title = QStringLiteral("Output DXF file name");
        d.extension = QStringLiteral("*");
        d.filter = QStringLiteral("DXF files|*.dxf");
        d.proposed = proposedDxfOutput(input, GetNameFromFile(input));
        const QString output = outputDialog(c, d);
        c.folders.record(d.entry, folderOf(output));
        // Cancel does not end the command here: the missing value becomes an empty layer name in
        // the argument list below.
        const std::optional<QString> layer = c.prompter.inputBox(
            {QStringLiteral("Enter the layer name:"), QStringLiteral("DXF Layer Name"), QStringLiteral("0")});
        // Lives until the end of the try block, so the folder is still there when TEMPDXF.DXF is
        // copied out, and is removed on every way out, exceptions included.
        QTemporaryDir work = makeWorkFolder();
        const QString folder = work.path() + QLatin1Char('/');
        copyOrThrow(input, folder + QStringLiteral("TEMPDXF.BBM"));
        noexecutable(c.prompter, QStringLiteral("MAPTODXF.EXE"));
        const CompanionOutcome outcome = runCompanionProgram(
            c.runner, QStringLiteral("MAPTODXF.EXE"),
            {folder + QStringLiteral("TEMPDXF.BBM"), folder + QStringLiteral("TEMPDXF.DXF"), layer.value_or(QString())},
            folder);
        if (!outcome.started)
            return;
        // The order matters: the copy is attempted only after the program reported success and its
        // file exists. Otherwise an existing output that the user agreed to replace stays as it
        // was.
        const bool written = outcome.succeeded && QFileInfo::exists(folder + QStringLiteral("TEMPDXF.DXF"))
            && replaceFileWithCopy(folder + QStringLiteral("TEMPDXF.DXF"), output);
        if (written)
            c.prompter.message(QStringLiteral("BBMtoDXF conversion has finished.\rThe file %1 has been written.").arg(output),
                               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Conversion Complete"));
        else
            c.prompter.message(withReason(QStringLiteral("BBMtoDXF conversion seems to have failed.\rCould not "
                                                         "verify that the file %1 was written!")
                                              .arg(output),
                                          outcome),
                               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Conversion Failed"));
    } catch (const SilentEnd &) {
    } catch (const QuarnError &) {
    }
}

// --- line graph to BBM -------------------------------------------------------

void ToolsConvertDLG(CompanionContext &c, ConverterIntroFlags &flags)
{
    // Turns the input into QUARN2K.DLG in a temporary folder, unpacking it and splitting it into
    // lines where needed, and runs LGCONV.EXE on that. The dialogs have their own try block
    // because Cancel must stay silent, while later failures may show the error box.
    const QString text = joinLines({
        "This tool provides conversions between the 1:100K USGS Digital Line Graph 3",
        "(optional format) files from the USGS CD-ROM or from the US GeoData web site.",
        "It is assumed that the user has acquired the DLG files from the CD-ROM or web",
        "and stored them on the local disk.",
        "",
        "DLG files retrieved from the web site arrive in the form of GZIP-compatible archives",
        "with the extension '.gz'.  It is not necessary for the user to run GUNZIP on the files",
        "because this utility will do so.  If you have run GUNZIP, the utility will determine it and",
        "proceed accordingly.  DLG files from the CD-ROM have no extension, and may be ",
        "processed directly.",
        "",
        "Press OK to proceed or Cancel to abort the conversion process",
    });
    if (!introduction(c, flags, 0, QStringLiteral("DLG Converter"), text, MsgIcon::Information))
        return;
    QString input, output;
    try {
        input = inputDialog(c, QStringLiteral("Default DLG conversion path"), QStringLiteral("Convert DLG file:"),
                            QStringLiteral("*"), QStringLiteral("DLG Files (*.dlg)|*.dlg|All files (*.*)|*.*"));
        OutputDialog d;
        // This spelling is the key under which the folder is remembered; another spelling would
        // read and record a different entry.
        d.entry = QStringLiteral("Default ouput DLG conversion path");
        d.title = QStringLiteral("Convert DLG file to:");
        d.extension = QStringLiteral("*");
        d.filter = QStringLiteral("BBM Files (*.bbm)|*.bbm|All files (*.*)|*.*");
        d.proposed = proposedDlgOutput(input);
        d.adjust = dlgOutputPath;
        output = outputDialog(c, d);
        c.folders.record(d.entry, folderOf(output));
    } catch (const SilentEnd &) {
        return;
    }
    const QString inputName = GetNameFromFile(input);
    const QString inputFolder = folderOf(input);
    // While this is false, a failure ends the command without a box. It turns true once GUNZIP.EXE
    // has started or, for input that is not packed, just before the file is opened.
    bool boxed = false; // failures from here on show the line-graph error box
    try {
        QTemporaryDir work = makeWorkFolder();
        const QString folder = work.path() + QLatin1Char('/');
        QString dlgFile = input;
        // Only these two spellings count as packed; a name ending in ".Gz" is read as a plain DLG
        // file.
        if (inputName.endsWith(QLatin1String(".gz")) || inputName.endsWith(QLatin1String(".GZ"))) {
            // GUNZIP replaces an archive by its unpacked file, so it is given a copy and the
            // user's archive stays. The fixed name also fixes the result's name: QUARN2K.GZ
            // becomes QUARN2K.
            copyOrThrow(input, folder + QStringLiteral("QUARN2K.GZ"));
            noexecutable(c.prompter, QStringLiteral("GUNZIP.EXE"));
            const CompanionOutcome gunzip =
                runCompanionProgram(c.runner, QStringLiteral("GUNZIP.EXE"), {QStringLiteral("QUARN2K.GZ")}, folder);
            if (!gunzip.started)
                return;
            // Set before the test below, so that a failed decompression already reaches the error
            // box.
            boxed = true;
            if (!gunzip.succeeded)
                throw QuarnError(gunzip.message);
            // The decompressed file stays beside the input under the input's
            // name with ".DLG" for ".gz"; an older file of that name is
            // replaced only by a complete one.
            dlgFile = inputFolder + inputName.left(inputName.size() - 3) + QStringLiteral(".DLG");
            // For "roads.gz" this writes "roads.DLG" in the input's folder, and the remaining
            // steps read that file.
            copyOrThrow(folder + QStringLiteral("QUARN2K"), dlgFile);
        }
        boxed = true;
        QFile dlg(dlgFile);
        if (!dlg.open(QIODevice::ReadOnly))
            throw QuarnError(53, QStringLiteral("File not found"));
        // A file may be shorter than 101 bytes; the resize below fills up with zero bytes, so the
        // loop can read index 100 without running past the end. Zero bytes do not count as line
        // ends.
        QByteArray head = dlg.read(101);
        dlg.close();
        head.resize(101, '\0');
        bool delimited = false;
        // Looks at bytes 1 to 100; byte 0 is left out. A file with lines of 80 characters has its
        // first line end at index 80 and counts as delimited. A file without any line end in this
        // range goes through SPLITREC.EXE.
        for (int i = 1; i < 101; ++i)
            delimited = delimited || head.at(i) == '\n' || head.at(i) == '\r';
        // Both branches have to leave QUARN2K.DLG in the work folder, since that is the name
        // LGCONV.EXE is given.
        if (!delimited) {
            copyOrThrow(dlgFile, folder + QStringLiteral("QUARN2K.TMP"));
            runChainStep(c, QStringLiteral("SPLITREC.EXE"),
                         {QStringLiteral("80"), QStringLiteral("QUARN2K.TMP"), QStringLiteral("QUARN2K.DLG")}, folder);
            QFile::remove(folder + QStringLiteral("QUARN2K.TMP"));
        } else {
            copyOrThrow(dlgFile, folder + QStringLiteral("QUARN2K.DLG"));
        }
        noexecutable(c.prompter, QStringLiteral("LGCONV.EXE"));
        const CompanionOutcome outcome = runCompanionProgram(
            c.runner, QStringLiteral("LGCONV.EXE"), {QStringLiteral("QUARN2K.DLG"), output, QStringLiteral("100")}, folder);
        // Thrown rather than returned: boxed is true by now, so the catch block shows the message.
        if (!outcome.started)
            throw QuarnError(outcome.message);
        if (outcome.succeeded && QFileInfo::exists(output))
            c.prompter.message(QStringLiteral("The file %1 has been written.").arg(output), MsgButtons::Ok,
                               MsgIcon::Information, QStringLiteral("Conversion Complete"));
        else
            c.prompter.message(withReason(QStringLiteral("Could not verify that the file %1 was written!").arg(output),
                                          outcome),
                               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Conversion Failure"));
    } catch (...) {
        // By now the work folder is already gone, because its object was destroyed on the way out
        // of the try block.
        if (!boxed)
            return;
        // Turns whatever was thrown into a QuarnError, so that one box serves all kinds of
        // failure. current_exception is meaningful only inside a catch block.
        const QuarnError error = failureFrom(std::current_exception());
        QString box = QStringLiteral("Unrecoverable error during DLG file conversion");
        if (!error.description().isEmpty())
            box += QLatin1Char('\r') + error.description();
        c.prompter.message(box, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
    }
}

// --- SDTS to BBM -------------------------------------------------------------

void FixSdts2Dlg(const QString &workFolder)
{
    // Rewrites the 15th line of temp.dlg with the numbers of node, area and line records counted
    // in the lines after it. The other lines keep their text, and every line is written back with
    // a carriage return and line feed. Needs the file that sdts2dlg.exe leaves, and must run
    // before lgbuild.exe reads it.
    const QString tempPath = workFolder + QStringLiteral("/temp.dlg");
    QFile in(tempPath);
    if (!in.open(QIODevice::ReadOnly))
        throw QuarnError(53, QStringLiteral("File not found"));
    QList<QByteArray> lines = in.readAll().split('\n');
    // Closed here because the same path is written again at the end.
    in.close();
    // A file that ends with a line feed leaves an empty piece after the split; kept, it would be
    // written back as an extra blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Removes the carriage return in place, so both kinds of line ending read alike and the one
    // added on writing is not doubled.
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The record to be rewritten is at index 14, so at least 15 lines are needed; exactly 15 pass
    // and give counts of zero.
    if (lines.size() < 15)
        throw QuarnError(62, QStringLiteral("Input past end of file"));
    qint32 nodes = 0, areas = 0, elements = 0;
    // Starts behind the record at index 14, so the header cannot add to the counts. The first
    // character alone decides the kind; empty lines and other letters count for nothing.
    for (int i = 15; i < lines.size(); ++i) {
        const char kind = lines.at(i).isEmpty() ? '\0' : lines.at(i).at(0);
        nodes += kind == 'N' ? 1 : 0;
        areas += kind == 'A' ? 1 : 0;
        elements += kind == 'L' ? 1 : 0;
    }
    // Keeps the counts within 16 bits. It also limits them to five digits, so the six-character
    // columns below always have a blank between two numbers.
    if (nodes > 32767 || areas > 32767 || elements > 32767)
        throw QuarnError(6, QStringLiteral("Overflow"));

    QStringList tokens;
    // The tokens are read from index 1 up to n, not from 0.
    const int n = ParseString(QString::fromLatin1(lines.at(14)), tokens, QStringLiteral(" "));
    QString category;
    int k = 0;
    // A category of several words pushes the later fields to the right, and k is that shift. With
    // 13 tokens the category is words 1 to 3 and k is 2, so the two kept fields are tokens 7 and
    // 10. With 11 tokens the category is token 1, k is 0 and the fields are tokens 5 and 8.
    if (n >= 12) {
        QStringList words;
        for (int i = 1; i <= n - 10; ++i)
            words << tokens.at(i);
        category = words.join(QLatin1Char(' '));
        k = n - 11;
    } else if (n >= 1) {
        category = tokens.at(1);
    }
    // Token k + 8 is the last one read. From 12 tokens on, k + 8 is n - 3 and always fits, so this
    // catches records of fewer than eight tokens.
    if (k + 8 > n)
        throw QuarnError(9, QStringLiteral("Subscript out of range"));
    // Each count is written twice, in fixed columns: 12 nodes give "    12    12". The tokens at k
    // + 5 and k + 8 are carried over from the old record, and the category is padded to 20
    // characters.
    const QString record =
        FormatPrintf(QStringLiteral("%-20s%4d%6d%6d %s%6d%6d %s%6d%6d%6d"),
                     {category, 0, nodes, nodes, tokens.at(k + 5), areas, areas, tokens.at(k + 8), elements, elements, 1});

    // Puts the file together in memory in its old order: 14 header lines, the new record, then
    // everything from index 15 on.
    QByteArray out;
    for (int i = 0; i < 14; ++i)
        out += lines.at(i) + "\r\n";
    out += record.toLatin1() + "\r\n";
    for (int i = 15; i < lines.size(); ++i)
        out += lines.at(i) + "\r\n";
    SaveFile save(tempPath);
    // A failed open, a short write and a failed commit all raise the same error, which stops the
    // SDTS chain before lgbuild.exe runs.
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
}

// Runs a chain in a temporary folder: GUNZIP.EXE and tar.exe unpack, sdts2dlg.exe writes temp.dlg,
// FixSdts2Dlg corrects its counts, lgbuild.exe makes temp-o.dlg and LGCONV.EXE writes the output.
// Each step finds the previous one's result by its fixed name, so neither the order nor the names
// can change alone.
void ToolsConvertSDTS(CompanionContext &c, ConverterIntroFlags &flags)
{
    const QString text = joinLines({
        "This tool converts SDTS format vector coverages into the binary base map format",
        "used by this program.  SDTS data can be retrieved from the US GeoData web site.",
        "It is assumed that the user has acquired the SDTS files from web site and stored",
        "them on the local disk.",
        "",
        "SDTS files retrieved from the web site arrive in the form of GZIP-compatible archives",
        "USUALLY with the extension '.gz'.  DO NOT run GUNZIP on the files, this utility will do so.",
        "",
        "Press OK to proceed or Cancel to abort the conversion process",
    });
    if (!introduction(c, flags, 1, QStringLiteral("SDTS Converter"), text, MsgIcon::Information))
        return;
    QString input, output;
    try {
        const QString inputEntry = QStringLiteral("Default SDTS conversion path");
        // Does not go through inputDialog, which records the folder at once: here the folder is
        // recorded only after the question about the file's name has been settled.
        FileDialogRequest request;
        request.title = QStringLiteral("Convert SDTS file");
        request.startFolder = c.folders.read(inputEntry);
        request.filter = QStringLiteral("SDTS files (*.*)|*.*");
        input = c.prompter.openFile(request);
        if (input.isEmpty())
            return;
        // Searches the whole path in lower case, so a folder name is enough: "C:/sdts/roads.gz"
        // raises no question, while "C:/maps/roads.gz" does.
        if (!input.contains(QLatin1String("sdts"))
            && c.prompter.message(QStringLiteral("This file may not be an SDTS archive -- continue?"),
                                  MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("Please note"))
                != MsgAnswer::Ok)
            return;
        c.folders.record(inputEntry, folderOf(input));
        OutputDialog d;
        d.entry = QStringLiteral("Default SDTS output conversion path");
        d.title = QStringLiteral("Output BBM file name");
        d.extension = QStringLiteral("*.bbm");
        d.filter = QStringLiteral("BBM Files (*.bbm)|*.bbm|All files (*.*)|*.*");
        d.boxTitle = QString();
        output = outputDialog(c, d);
        c.folders.record(d.entry, folderOf(output));
    } catch (const SilentEnd &) {
        return;
    }
    // From here on every exception is reported in the box below; unlike the DLG command there is
    // no silent stretch.
    try {
        QTemporaryDir work = makeWorkFolder();
        const QString folder = work.path() + QLatin1Char('/');
        // The copy keeps the user's archive, and its name makes GUNZIP leave temp_tar, which the
        // tar step expects.
        copyOrThrow(input, folder + QStringLiteral("temp_tar.gz"));
        runChainStep(c, QStringLiteral("GUNZIP.EXE"), {QStringLiteral("temp_tar.gz")}, folder);
        runChainStep(c, QStringLiteral("tar.exe"), {QStringLiteral("xvf"), QStringLiteral("temp_tar")}, folder);
        QDir dir(folder);
        dir.setNameFilters({QStringLiteral("*.ddf")});
        // The sorting makes the choice of the second file independent of the order in which the
        // folder lists its entries. QDir matches the "*.ddf" filter without regard to case.
        const QStringList modules = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        // Takes the first four characters of the second name: "AB01X.DDF" gives "AB01". With fewer
        // than two files the prefix is empty and sdts2dlg.exe is still run.
        const QString prefix = modules.size() >= 2 ? modules.at(1).left(4) : QString();
        runChainStep(c, QStringLiteral("sdts2dlg.exe"), {prefix, QStringLiteral("temp"), QStringLiteral("01")}, folder);
        // Takes the path without the trailing slash, since it adds "/temp.dlg" itself.
        FixSdts2Dlg(work.path());
        runChainStep(c, QStringLiteral("lgbuild.exe"), {QStringLiteral("temp.dlg"), QStringLiteral("temp-o.dlg")},
                     folder);
        noexecutable(c.prompter, QStringLiteral("LGCONV.EXE"));
        const CompanionOutcome outcome = runCompanionProgram(
            c.runner, QStringLiteral("LGCONV.EXE"), {QStringLiteral("temp-o.dlg"), output, QStringLiteral("100")}, folder);
        // Thrown so that a program that did not start ends in the error box, like the failed steps
        // before it.
        if (!outcome.started)
            throw QuarnError(outcome.message);
        if (outcome.succeeded && QFileInfo::exists(output))
            c.prompter.message(
                QStringLiteral("SDTS2BBM conversion has finished.\rThe file %1 has been written.").arg(output),
                MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Conversion Complete"));
        else
            c.prompter.message(withReason(QStringLiteral("SDTS2BBM conversion seems to have failed.\rCould not "
                                                         "verify that the file %1 was written!")
                                              .arg(output),
                                          outcome),
                               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Conversion Failed"));
    } catch (...) {
        // Has to be called inside the handler, where the current exception is still available; its
        // description is appended to the fixed text.
        const QuarnError error = failureFrom(std::current_exception());
        c.prompter.message(QStringLiteral("Unrecoverable error during SDTS file conversion. ") + error.description(),
                           MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
    }
}

} // namespace quarn
