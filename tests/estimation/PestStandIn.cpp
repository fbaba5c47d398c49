// A stand-in for the outside estimator PEST and its checker, for the tests:
// what QUARN writes must be what a PEST-format estimator reads, and what it
// runs must run on this platform the way the estimator runs it.
//
// Called as "pest <case>" (any name but "pestchek") in the folder of the set:
//   - reads <case>.pst section by section and checks the counts, the
//     parameter and observation lines, the bounds and transforms against
//     the layout PEST documents;
//   - fills each template with the initial values (times scale plus offset),
//     each number written into its whole marker field, and writes the model
//     input file under the name the control file gives;
//   - deletes the model output files, runs the model command once as PEST
//     does: split at blanks and started directly, without a shell (a name
//     with a "/" is not looked up in PATH);
//   - reads the observations through each instruction file from the model
//     output file and writes them to <case>.res ("name measured modelled");
//   - writes <case>.par: "single point", then "name value scale offset" with
//     each value one and a half times its initial value inside its bounds (the
//     middle of the bounds for a value of 0).
// Called as "pestchek <case>" it only reads the control file, the templates
// and the instruction files and prints a report on standard output.
// Any fault is printed on standard error and ends the program with status 1.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Plays the estimator's part in one pass, driven by the control file alone. That file is parsed
// and checked first, and its lists of parameters, observations, templates and instructions steer
// the rest: parameter values go through the templates into the model input, the model runs, and
// the instructions pull the observations out of its output. Names meet in maps keyed by their
// lower-case form, so case never separates a parameter or observation from its use. Each step
// relies on the one before it, and the first fault ends the run by an exception that main() turns
// into messages and a status.
extern char **environ;

namespace {

// Carries the finished message from any depth to main(), so the methods in between need no error
// returns.
struct Fault : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The cast matters for bytes above 127: as a plain char they may be negative, and tolower is
// undefined for negative values other than EOF.
std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes lines ended by a line feed, with or without a carriage return before it, and also a last
// line that has no end. A file that cannot be opened is a fault, but an empty one gives an empty
// list, so callers that need content test for that themselves.
std::vector<std::string> readLines(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Fault("cannot open " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits at any run of white space, which lets the tabs of the parameter lines count like blanks.
// An empty line gives no words.
std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole text must be a number: "1,5" stops at the comma and is refused. Overflow gives
// infinity, and strtod also reads "nan", so both need the test for finite values. An empty text
// needs its own test, since the parse then ends at once on the terminating zero and would pass as
// 0.
double number(const std::string &text, const std::string &what)
{
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw Fault(what + ": not a number: \"" + text + "\"");
    return v;
}

// Accepts decimal digits with an optional sign and nothing behind them, so "3.0" is refused at its
// point. As in number(), the empty text is tested by itself.
long whole(const std::string &text, const std::string &what)
{
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        throw Fault(what + ": not a whole number: \"" + text + "\"");
    return v;
}

// The value and the bounds are those of the control file, before scale and offset. What the model
// receives is value * scale + offset.
struct Parameter
{
    std::string name, transform, limit, group;
    double value = 0, lower = 0, upper = 0, scale = 1, offset = 0;
};

// readControlFile() fills this by position, so the order of the members matters: name, group,
// value, weight.
struct Observation
{
    std::string name, group;
    double value = 0, weight = 0;
};

// The command is already split into its words. In both lists of pairs the first file is one the
// set supplies and the second is one the model reads or writes.
struct ControlFile
{
    std::vector<Parameter> parameters;
    std::vector<Observation> observations;
    std::vector<std::string> command;
    std::vector<std::pair<std::string, std::string>> templates;     // template, model input
    std::vector<std::pair<std::string, std::string>> instructions;  // instruction, model output
};

// Works in two passes: first the lines are sorted under their headings, then each section is
// checked against the counts in the control data. The order of the checks matters, because
// parameters and observations look up the groups gathered just before them. A returned ControlFile
// has passed them all.
ControlFile readControlFile(const std::string &path)
{
    const std::vector<std::string> lines = readLines(path);
    if (lines.empty() || lines[0] != "pcf")
        throw Fault("the control file does not begin with \"pcf\"");
    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string> order;
    std::string current;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for the prefix "* ".
        if (lines[i].rfind("* ", 0) == 0) {
            current = lines[i].substr(2);
            if (sections.count(current))
                throw Fault("section \"" + current + "\" twice");
            // Creates the entry even if no line follows. Without it, a second heading of an empty
            // section would not be noticed above.
            sections[current];
            order.push_back(current);
            continue;
        }
        if (current.empty())
            throw Fault("a line before the first section");
        sections[current].push_back(lines[i]);
    }
    const std::vector<std::string> expected{"control data", "parameter groups", "parameter data",
                                            "observation groups", "observation data", "model command line",
                                            "model input/output"};
    // One comparison catches a missing, an additional and a misplaced section. After it, the
    // look-ups by name below find sections that really were in the file.
    if (order != expected)
        throw Fault("the sections are not the seven of a control file in their order");

    const std::vector<std::string> &control = sections["control data"];
    // Only the first three of these lines are read further; the rest must merely be present.
    if (control.size() < 8)
        throw Fault("the control data are incomplete");
    if (control[0] != "restart estimation" && control[0] != "norestart estimation")
        throw Fault("bad RSTFLE/PESTMODE line");
    const std::vector<std::string> counts = words(control[1]);
    if (counts.size() < 5)
        throw Fault("the counts line needs NPAR NOBS NPARGP NPRIOR NOBSGP");
    // For "6 4 5 0 3" this gives 6 parameters, 4 observations, 5 parameter groups, no prior
    // information and 3 observation groups, each compared below with the lines really found.
    const long npar = whole(counts[0], "NPAR"), nobs = whole(counts[1], "NOBS"), npargp = whole(counts[2], "NPARGP"),
               nprior = whole(counts[3], "NPRIOR"), nobsgp = whole(counts[4], "NOBSGP");
    const std::vector<std::string> files = words(control[2]);
    if (files.size() < 4)
        throw Fault("the file counts line is incomplete");
    // These two counts later divide the model input/output section into templates and instruction
    // files.
    const long ntpl = whole(files[0], "NTPLFLE"), nins = whole(files[1], "NINSFLE");
    if ((files[2] != "single" && files[2] != "double") || (files[3] != "point" && files[3] != "nopoint"))
        throw Fault("bad PRECIS/DPOINT");
    if (nprior != 0)
        throw Fault("prior information is not expected");

    if (long(sections["parameter groups"].size()) != npargp)
        throw Fault("NPARGP does not match the parameter groups");
    std::set<std::string> groups;
    for (const std::string &line : sections["parameter groups"]) {
        const std::vector<std::string> w = words(line);
        if (w.size() != 7 || (w[1] != "relative" && w[1] != "absolute"))
            throw Fault("bad parameter group line: " + line);
        // Kept in lower case, like the group of each parameter when it is looked up.
        groups.insert(lower(w[0]));
    }

    ControlFile file;
    if (long(sections["parameter data"].size()) != npar)
        throw Fault("NPAR does not match the parameter data");
    std::set<std::string> names;
    for (const std::string &line : sections["parameter data"]) {
        const std::vector<std::string> w = words(line);
        // The tenth item must be there, but its value is not used.
        if (w.size() != 10)
            throw Fault("a parameter line needs ten items: " + line);
        Parameter p;
        p.name = w[0];
        p.transform = w[1];
        p.limit = w[2];
        p.value = number(w[3], "PARVAL1 of " + p.name);
        p.lower = number(w[4], "PARLBND of " + p.name);
        p.upper = number(w[5], "PARUBND of " + p.name);
        p.group = w[6];
        p.scale = number(w[7], "SCALE of " + p.name);
        p.offset = number(w[8], "OFFSET of " + p.name);
        if (p.name.size() > 12)
            throw Fault("parameter name longer than 12 characters: " + p.name);
        // insert() reports false in its second member if the name was already in the set. In lower
        // case, Kaq and kaq count as the same name.
        if (!names.insert(lower(p.name)).second)
            throw Fault("parameter named twice: " + p.name);
        if (p.transform != "log" && p.transform != "none" && p.transform != "fixed")
            throw Fault("bad PARTRANS of " + p.name);
        if (p.limit != "factor" && p.limit != "relative")
            throw Fault("bad PARCHGLIM of " + p.name);
        if (!groups.count(lower(p.group)))
            throw Fault("parameter " + p.name + " in an unknown group");
        // Equal bounds are refused as well, such as 0 and 0 for a value of 0. A negative value
        // needs its bounds in rising order: -10 lies between -100 and -1, but not between -1 and
        // -100.
        if (!(p.lower < p.upper) || p.value < p.lower || p.value > p.upper)
            throw Fault("the bounds of " + p.name + " do not enclose its value");
        // Testing the lower bound is enough, because the value was just found to be no smaller.
        if (p.transform == "log" && !(p.lower > 0))
            throw Fault("log-transformed parameter " + p.name + " is not positive");
        // A factor cannot move a parameter away from 0, since any multiple of 0 is 0 again.
        if (p.limit == "factor" && p.value == 0)
            throw Fault("factor-limited parameter " + p.name + " is zero");
        if (p.limit == "relative" && p.value == 0)
            throw Fault("Relative parchglim not defined for zero-valued parameter " + p.name);
        file.parameters.push_back(p);
    }

    if (long(sections["observation groups"].size()) != nobsgp)
        throw Fault("NOBSGP does not match the observation groups");
    std::set<std::string> obsGroups;
    // The whole line is the group name here, while parameter group lines carry further items after
    // theirs.
    for (const std::string &line : sections["observation groups"])
        obsGroups.insert(lower(line));
    if (long(sections["observation data"].size()) != nobs)
        throw Fault("NOBS does not match the observation data");
    std::set<std::string> obsNames;
    for (const std::string &line : sections["observation data"]) {
        const std::vector<std::string> w = words(line);
        if (w.size() != 4)
            throw Fault("an observation line needs four items: " + line);
        // The line gives name, value, weight and group, but the members want the group second,
        // hence w[3] before w[1] and w[2].
        Observation o{w[0], w[3], number(w[1], "OBSVAL of " + w[0]), number(w[2], "WEIGHT of " + w[0])};
        if (o.name.size() > 20)
            throw Fault("observation name longer than 20 characters: " + o.name);
        if (!obsNames.insert(lower(o.name)).second)
            throw Fault("observation named twice: " + o.name);
        if (!obsGroups.count(lower(o.group)))
            throw Fault("observation " + o.name + " in an unknown group");
        file.observations.push_back(o);
    }

    if (sections["model command line"].size() != 1)
        throw Fault("one model command expected");
    // Splitting at blanks is all the treatment the command gets: quotes have no meaning, so a path
    // with a blank would fall into two arguments.
    file.command = words(sections["model command line"][0]);
    if (file.command.empty())
        throw Fault("empty model command");
    const std::vector<std::string> &io = sections["model input/output"];
    if (long(io.size()) != ntpl + nins)
        throw Fault("NTPLFLE and NINSFLE do not match the model input/output section");
    // The lines have no mark of their own kind; only the position tells. With counts of 1 and 1,
    // the first line is the template pair and the second the instruction pair.
    for (size_t i = 0; i < io.size(); ++i) {
        const std::vector<std::string> w = words(io[i]);
        if (w.size() != 2)
            throw Fault("bad model input/output line: " + io[i]);
        (long(i) < ntpl ? file.templates : file.instructions).push_back({w[0], w[1]});
    }
    return file;
}

// The number written into a template field of `width` characters, with a decimal point.
std::string fieldText(double value, size_t width)
{
    // Tries the most digits first and drops one at a time until the text fits. With precision p a
    // positive number such as 12.5 takes p + 6 characters, so a field of 12 gets precision 6 and
    // holds 1.250000E+01. A minus sign costs one more digit.
    for (int precision = 15; precision >= 0; --precision) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", precision, value);
        std::string text = buffer;
        // Blanks on the left bring the text to exactly the width of the field, which keeps the
        // columns behind it in place.
        if (text.size() <= width)
            return std::string(width - text.size(), ' ') + text;
    }
    // Reached when even a single digit with its exponent is too wide; 1E+01 already needs five
    // characters.
    throw Fault("a value does not fit its template field");
}

// Returns the model input without the template's header line. The names met are added to `cited`
// if the caller passes a set; a null pointer means that it does not ask for them.
std::vector<std::string> fillTemplate(const std::string &path, const std::map<std::string, double> &values,
                                      std::set<std::string> *cited)
{
    std::vector<std::string> lines = readLines(path);
    if (lines.empty())
        throw Fault("empty template " + path);
    const std::vector<std::string> header = words(lines[0]);
    if (header.size() != 2 || header[0] != "ptf" || header[1].size() != 1)
        throw Fault("the template does not begin with \"ptf <marker>\"");
    const char marker = header[1][0];
    std::vector<std::string> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t from = 0;
        while (true) {
            const size_t a = line.find(marker, from);
            if (a == std::string::npos)
                break;
            // Markers come in pairs on one line. The search starts behind the opening one, or it
            // would find the same character again.
            const size_t b = line.find(marker, a + 1);
            if (b == std::string::npos)
                throw Fault("unpaired marker in line " + std::to_string(i + 1) + " of " + path);
            std::string name = line.substr(a + 1, b - a - 1);
            // The blanks around the name only widen the field. If there is nothing but blanks, the
            // first erase empties the name and the second has nothing left to do, so the empty
            // name is refused as unknown.
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            const auto found = values.find(lower(name));
            if (found == values.end())
                throw Fault("template cites unknown parameter \"" + name + "\"");
            if (cited)
                cited->insert(lower(name));
            // The field includes both markers: a name of 12 characters between two markers gives
            // the number 14 columns.
            const std::string text = fieldText(found->second, b - a + 1);
            line.replace(a, b - a + 1, text);
            // Goes on behind the number just written, so each field is filled once and several
            // fields on one line are handled from left to right.
            from = a + text.size();
        }
        out.push_back(line);
    }
    return out;
}

// Walks through the model output with a cursor that only moves forward, and returns the values
// under lower-case names. Several instructions on one line are carried out from left to right.
std::map<std::string, double> readInstructions(const std::string &path, const std::vector<std::string> &output)
{
    const std::vector<std::string> lines = readLines(path);
    if (lines.empty() || words(lines[0]).size() != 2 || words(lines[0])[0] != "pif")
        throw Fault("the instruction file does not begin with \"pif <marker>\"");
    const char marker = words(lines[0])[1][0];
    std::map<std::string, double> values;
    long cursor = -1;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> items = words(lines[i]);
        for (const std::string &item : items) {
            if (item.size() >= 2 && item.front() == marker && item.back() == marker) {
                const std::string text = item.substr(1, item.size() - 2);
                // The search begins on the line after the cursor, so a repeated marker finds the
                // next place and not the same one again.
                long j = cursor < 0 ? 0 : cursor + 1;
                while (j < long(output.size()) && output[j].find(text) == std::string::npos)
                    ++j;
                if (j >= long(output.size()))
                    throw Fault("primary marker \"" + text + "\" not found");
                // The cursor stays on the line that was found. In "~*~" followed by "l1", the
                // first record is therefore the line directly below the asterisk.
                cursor = j;
            } else if (item[0] == 'l') {
                cursor += whole(item.substr(1), "line advance");
                if (cursor >= long(output.size()))
                    throw Fault("instruction reads past the end of the model output");
            } else if (item[0] == '[') {
                const size_t close = item.find(']');
                // If the bracket is missing, this search starts at the end and finds nothing
                // either, so the test below covers both.
                const size_t colon = item.find(':', close);
                if (close == std::string::npos || colon == std::string::npos)
                    throw Fault("bad fixed observation: " + item);
                const std::string name = item.substr(1, close - 1);
                const long first = whole(item.substr(close + 1, colon - close - 1), "first column");
                const long last = whole(item.substr(colon + 1), "last column");
                // at() checks its index: an observation asked for before any line was reached
                // throws, and main() catches that like any other fault.
                const std::string &line = output.at(cursor);
                if (long(line.size()) < last)
                    throw Fault("line too short for " + name);
                // Columns count from 1 and include both ends. For 123:136 the field starts at
                // index 122 and has 14 characters.
                std::string field = line.substr(first - 1, last - first + 1);
                // A field of blanks becomes empty here and is then refused by number(), so a
                // missing value is not read as 0.
                field.erase(0, field.find_first_not_of(' '));
                field.erase(field.find_last_not_of(' ') + 1);
                values[lower(name)] = number(field, "observation " + name);
            } else {
                throw Fault("unknown instruction: " + item);
            }
        }
    }
    return values;
}

// Starts the model and waits for it to end, because its output files are read directly afterwards.
// The result is the exit status of the command.
int runCommand(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    // The pointers lead into the strings of the caller, which stay in place until the call is
    // over. The list must end with a null pointer, as no count is passed along.
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns its error number directly, so the message is made from rc and not from
    // errno.
    if (rc != 0)
        throw Fault("cannot run the model command \"" + command[0] + "\": " + std::string(std::strerror(rc)));
    int status = 0;
    waitpid(pid, &status, 0);
    // A command ended by a signal has no exit status to return.
    if (!WIFEXITED(status))
        throw Fault("the model command did not end normally");
    return WEXITSTATUS(status);
}

// Goes through the set without writing a file or starting the model. The templates are filled only
// to find unknown names, unpaired markers and fields that are too narrow; the resulting lines are
// dropped.
int check(const std::string &base)
{
    const ControlFile file = readControlFile(base + ".pst");
    std::map<std::string, double> values;
    for (const Parameter &p : file.parameters)
        values[lower(p.name)] = p.value;
    std::set<std::string> cited;
    for (const auto &[tpl, input] : file.templates)
        fillTemplate(tpl, values, &cited);
    // The opposite check to the one in fillTemplate(): a parameter that no template cites could
    // change without any effect on the model.
    for (const Parameter &p : file.parameters)
        if (!cited.count(lower(p.name)))
            throw Fault("parameter " + p.name + " is not cited in any template");
    for (const auto &[ins, output] : file.instructions)
        if (readLines(ins).empty())
            throw Fault("empty instruction file " + ins);
    std::cout << "PESTCHEK stand-in: " << file.parameters.size() << " parameters, " << file.observations.size()
              << " observations.\n";
    std::cout << "No errors encountered in PEST control file " << base << ".pst\n";
    return 0;
}

// The order is fixed: model input first, then the old output removed, the model run, the
// observations read, and last the two result files. A fault on the way to the .par file stops
// before it is opened.
int estimate(const std::string &base)
{
    const ControlFile file = readControlFile(base + ".pst");
    std::map<std::string, double> values;
    // The scale is applied here for the model alone. A recharge of .001 with scale -1.0 and offset
    // 0.0 enters the model input as -0.001.
    for (const Parameter &p : file.parameters)
        values[lower(p.name)] = p.value * p.scale + p.offset;
    for (const auto &[tpl, input] : file.templates) {
        const std::vector<std::string> lines = fillTemplate(tpl, values, nullptr);
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        for (const std::string &line : lines)
            out << line << '\n';
        if (!out)
            throw Fault("cannot write " + input);
    }
    // Without this, a model that wrote nothing would leave the output of an earlier run to be read
    // as its own. A file that is not there is no fault, so the result of remove() is not looked
    // at.
    for (const auto &[ins, output] : file.instructions)
        std::remove(output.c_str());
    runCommand(file.command);
    std::map<std::string, double> modelled;
    for (const auto &[ins, output] : file.instructions) {
        const std::map<std::string, double> read = readInstructions(ins, readLines(output));
        // insert() keeps an entry that is already there, so if two instruction files read the same
        // name, the first one counts.
        modelled.insert(read.begin(), read.end());
    }
    std::ofstream res(base + ".res", std::ios::binary | std::ios::trunc);
    res << "Name Measured Modelled\n";
    // Goes by the control file, so each of its observations needs a reading, while a name read in
    // addition is passed over.
    for (const Observation &o : file.observations) {
        const auto found = modelled.find(lower(o.name));
        if (found == modelled.end())
            throw Fault("observation " + o.name + " was not read");
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%s %.15g %.15g\n", o.name.c_str(), o.value, found->second);
        res << buffer;
    }
    std::ofstream par(base + ".par", std::ios::binary | std::ios::trunc);
    par << "single point\n";
    for (const Parameter &p : file.parameters) {
        double v = p.value == 0 ? 0.5 * (p.lower + p.upper) : 1.5 * p.value;
        // The limits keep the new value inside the bounds whatever its sign: 10 becomes 15 between
        // 1 and 100, and -10 becomes -15 between -100 and -1.
        v = std::min(std::max(v, p.lower), p.upper);
        char buffer[160];
        // The value goes out unscaled, with scale and offset in columns of their own: a recharge
        // of .001 is written as .0015 beside -1. The name is padded to 12 characters, the longest
        // that readControlFile() lets through.
        std::snprintf(buffer, sizeof buffer, "%-12s  %22.15E  %12.6E  %12.6E\n", p.name.c_str(), v, p.scale, p.offset);
        par << buffer;
    }
    if (!par)
        throw Fault("cannot write " + base + ".par");
    par.close();
    std::cout << "PEST stand-in: " << file.parameters.size() << " parameters, " << file.observations.size()
              << " observations; " << base << ".par written.\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: pest <case>\n";
        return 1;
    }
    std::string program = argv[0];
    // The role depends on the name the program was started under, without its folder. If there is
    // no slash, the search result plus one wraps round to 0 and the whole name is kept.
    program = program.substr(program.find_last_of('/') + 1);
    try {
        return program == "pestchek" ? check(argv[1]) : estimate(argv[1]);
    } catch (const std::exception &fault) {
        std::cerr << program << ": " << fault.what() << "\n";
        // The message is repeated on standard output, where the report of a successful check is
        // printed too, so a caller that captures only that stream still sees the fault.
        std::cout << "Errors in " << argv[1] << ": " << fault.what() << "\n";
        return 1;
    }
}
