/*
 * Turns the argument list into one checked ExportRequest or the first reason there is none.
 * parseArguments first splits the items into a map under the spelling of kKeys, then reads the
 * expected keys through a Reader, which holds a reference to that map. Failures do not stop the
 * reading; the Reader keeps the earliest message, and the request is handed over when there is
 * none. ExportType must be read before the keys of a PDF or DXF, since it decides which of them
 * belong.
 */
#include "exporter/exporter_arguments.h"

#include <QSet>

#include <cmath>
#include <map>

namespace exporter {

namespace {

// The kind of export a key belongs to; a key of the other kind is refused, not ignored.
enum class Scope { Every, Pdf, Dxf };

struct Key {
    const char* name;
    Scope scope;
};

constexpr Key kKeys[] = {
    {"ShowParams", Scope::Every},          {"ShowErrors", Scope::Every},
    {"ProjectFilePath", Scope::Every},     {"ExportFilePath", Scope::Every},
    {"ExportType", Scope::Every},          {"ReturnResultsFilePath", Scope::Every},
    {"PDFPropertiesINIPath", Scope::Pdf},  {"PDFTitleText", Scope::Pdf},
    {"PDFAuthorText", Scope::Pdf},         {"PDFSubjectText", Scope::Pdf},
    {"PDFPaperWidth", Scope::Pdf},         {"PDFPaperHeight", Scope::Pdf},
    {"PDFPaperOrientation", Scope::Pdf},   {"PDFPaperMarginLeft", Scope::Pdf},
    {"PDFPaperMarginRight", Scope::Pdf},   {"PDFPaperMarginTop", Scope::Pdf},
    {"PDFPaperMarginBottom", Scope::Pdf},  {"PDFPAGEROWS", Scope::Pdf},
    {"PDFPAGECOLS", Scope::Pdf},           {"ExportVersion", Scope::Dxf},
};

// The largest page a PDF holds is 200 inches on a side.
constexpr double kLargestPaper = 200;
// Even 10000 rows by 10000 columns make 100000000 pages, which an int still holds, so page numbers
// cannot overflow.
constexpr int kMostPagesOnASide = 10000;

// The entry is found whatever the case of the name, and its own spelling is the one stored
// afterwards: "pdfpagerows" is kept as "PDFPAGEROWS", so later lookups can compare exactly.
const Key* keyNamed(const QString& name)
{
    for (const Key& key : kKeys)
        if (name.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0) return &key;
    return nullptr;
}

QString quoted(const QString& text) { return "'" + text + "'"; }

// Reads the checked items one by one; the first failure is kept.
class Reader {
public:
    explicit Reader(const std::map<QString, QString>& values) : values_(values) {}

    QString error;

    bool has(const char* key) const { return values_.count(key) > 0; }

    QString text(const char* key)
    {
        const auto found = values_.find(key);
        if (found == values_.end()) {
            fail("Item " + quoted(key) + " is missing.");
            return {};
        }
        return found->second;
    }

    QString path(const char* key)
    {
        QString value = text(key);
        if (has(key) && value.isEmpty()) fail("Item " + quoted(key) + " names no file.");
        return value;
    }

    bool boolean(const char* key)
    {
        const QString value = text(key);
        if (value.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (value.compare("False", Qt::CaseInsensitive) != 0 && has(key))
            fail("Item " + quoted(key) + " must be True or False, not " + quoted(value) + ".");
        // Reached for False and for a failed value alike, so the result means something only while
        // error is empty.
        return false;
    }

    double number(const char* key, double minimum, double maximum)
    {
        const QString value = text(key);
        bool ok = false;
        const double n = value.toDouble(&ok); // the C locale, whatever the user's
        if (has(key) && (!ok || !std::isfinite(n) || n < minimum || n > maximum))
            fail("Item " + quoted(key) + " must be a number from " + QString::number(minimum) + " to " +
                 QString::number(maximum) + ", not " + quoted(value) + ".");
        return n;
    }

    int integer(const char* key, int minimum, int maximum)
    {
        const QString value = text(key);
        bool ok = false;
        const int n = value.toInt(&ok);
        if (has(key) && (!ok || n < minimum || n > maximum))
            fail("Item " + quoted(key) + " must be a whole number from " + QString::number(minimum) + " to " +
                 QString::number(maximum) + ", not " + quoted(value) + ".");
        return n;
    }

    void fail(const QString& message)
    {
        if (error.isEmpty()) error = message;
    }

private:
    // Refers to the caller's map, so items stored after the Reader is made are seen, and the map
    // must outlive it.
    const std::map<QString, QString>& values_;
};

void readPdf(Reader& in, PdfOptions& pdf)
{
    pdf.settingsFile = in.text("PDFPropertiesINIPath");
    pdf.title = in.text("PDFTitleText");
    pdf.author = in.text("PDFAuthorText");
    pdf.subject = in.text("PDFSubjectText");
    pdf.paperWidth = in.number("PDFPaperWidth", 0.01, kLargestPaper);
    pdf.paperHeight = in.number("PDFPaperHeight", 0.01, kLargestPaper);
    pdf.landscape = in.integer("PDFPaperOrientation", 0, 1) == 1;
    pdf.marginLeft = in.number("PDFPaperMarginLeft", 0, kLargestPaper);
    pdf.marginRight = in.number("PDFPaperMarginRight", 0, kLargestPaper);
    pdf.marginTop = in.number("PDFPaperMarginTop", 0, kLargestPaper);
    pdf.marginBottom = in.number("PDFPaperMarginBottom", 0, kLargestPaper);
    pdf.rows = in.integer("PDFPAGEROWS", 1, kMostPagesOnASide);
    pdf.columns = in.integer("PDFPAGECOLS", 1, kMostPagesOnASide);
    // Sizes are judged as laid out: paper 8.5 by 11 in landscape is 11 wide, so side margins of 6
    // and 5 leave 0 and fail. An earlier failure skips this, as the numbers may then be leftovers
    // of bad text.
    if (in.error.isEmpty() && (pdf.laidOutWidth() - pdf.marginLeft - pdf.marginRight <= 0 ||
                               pdf.laidOutHeight() - pdf.marginTop - pdf.marginBottom <= 0))
        in.fail("The margins leave no room on the page.");
}

void readDxf(Reader& in, QString& version)
{
    version = in.text("ExportVersion");
    if (in.has("ExportVersion") && !dxfVersions().contains(version))
        in.fail("Item 'ExportVersion' must be one of " + dxfVersions().join(", ") + ", not " + quoted(version) + ".");
}

} // namespace

const QStringList& dxfVersions()
{
    static const QStringList versions{"12", "14", "2000", "2004", "2007", "2010", "2013"};
    return versions;
}

ParsedArguments parseArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    ExportRequest request;
    std::map<QString, QString> values;
    QSet<QString> doubled;
    Reader in(values);
    for (const QString& argument : arguments) {
        // The first "=" splits the item, so "PDFTitleText=a=b" gives the value "a=b". Without one,
        // indexOf gives -1 and left(-1) the whole argument, which lets a bare known key be told
        // from an unknown one.
        const qsizetype equals = argument.indexOf('=');
        const QString name = argument.left(equals).trimmed();
        const Key* key = keyNamed(name);
        if (key == nullptr) {
            in.fail("Unknown item " + quoted(equals < 0 ? argument : name) + ".");
        } else if (equals < 0) {
            in.fail("Item " + quoted(key->name) + " has no value.");
        } else if (!values.emplace(key->name, argument.mid(equals + 1).trimmed()).second) {
            // emplace kept the first value; the key is noted so that a doubled result file is not
            // used.
            doubled.insert(key->name);
            in.fail("Item " + quoted(key->name) + " is given twice.");
        } else {
            request.items.emplace_back(key->name, argument.mid(equals + 1).trimmed());
        }
    }
    // Filled in apart from the checks below, so that a failed run can still report where and how
    // it was asked to. With two result files given there is no telling which was meant, so neither
    // is used.
    if (in.has("ReturnResultsFilePath") && !doubled.contains("ReturnResultsFilePath"))
        parsed.resultFile = values["ReturnResultsFilePath"];
    if (in.has("ShowErrors") && values["ShowErrors"].compare("False", Qt::CaseInsensitive) == 0)
        parsed.showErrors = false;

    request.showParams = in.boolean("ShowParams");
    request.showErrors = in.boolean("ShowErrors");
    request.projectFile = in.path("ProjectFilePath");
    request.exportFile = in.path("ExportFilePath");
    request.resultFile = in.path("ReturnResultsFilePath");
    const int type = in.integer("ExportType", 1, 2);
    if (in.error.isEmpty()) {
        request.type = static_cast<ExportType>(type);
        const Scope foreign = request.type == ExportType::Pdf ? Scope::Dxf : Scope::Pdf;
        for (const Key& key : kKeys)
            if (key.scope == foreign && in.has(key.name))
                in.fail("Item " + quoted(key.name) + " does not belong to a " +
                        (request.type == ExportType::Pdf ? "PDF" : "DXF") + " export.");
        if (request.type == ExportType::Pdf)
            readPdf(in, request.pdf);
        else
            readDxf(in, request.dxfVersion);
    }
    parsed.error = in.error;
    if (parsed.error.isEmpty()) parsed.request = std::move(request);
    return parsed;
}

} // namespace exporter
