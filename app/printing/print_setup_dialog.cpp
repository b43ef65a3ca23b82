/*
 * Runs the modal printer set-up dialog, or passes the request to an installed handler instead.
 * Setup lists the installed printers and selects one; showPrinter then refills the paper, source
 * and quality lists from that printer's capabilities, after startingDialogValues has replaced the
 * settings it does not take. Picking another printer sends the current choices, read by
 * chosenValues, back through showPrinter, so settings that the new printer also takes survive the
 * change. PRV_Values keeps what Setup was given until OK overwrites it. Setup must come before
 * exec, because the constructor leaves the printer list empty.
 */
#include "app/printing/print_setup_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/printing/printers.h"
#include "shared/code_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace relaywright {

namespace {

// One handler for the whole program, created on first use. While it is empty, RunPrinterDialog
// shows the window.
PrinterDialogHandler& dialogHandler()
{
    static PrinterDialogHandler handler;
    return handler;
}

// These limits bound the copies box and also decide what startingDialogValues accepts. There a
// number outside them is not clamped to the nearer limit: 120 copies start at 1, not at 99.
constexpr int kFewestCopies = 1;
constexpr int kMostCopies = 99;
// The order matters: entry q is listed with the data -1 - q, so Draft is -1 and High is -4.
// Reordering the names would attach them to other quality numbers.
constexpr std::array<const char*, 4> kQualityClasses{"Draft", "Low", "Medium", "High"};

// Selects the item whose data is `value` (the first item when none is).
void selectByData(QComboBox& combo, int value)
{
    // findData answers -1 when nothing matches, which would clear the selection, so it is raised
    // to 0. An empty list still ends up with no selection, the case currentData handles.
    combo.setCurrentIndex(std::max(0, combo.findData(value)));
}

// Without a selection, currentData() would be an invalid variant that converts to 0; the fallback
// keeps the earlier value instead.
int currentData(const QComboBox& combo, int fallback)
{
    return combo.currentIndex() < 0 ? fallback : combo.currentData().toInt();
}

void fillChoices(QComboBox& combo, const std::vector<PrinterChoice>& choices)
{
    // Emptied first because showPrinter fills the same boxes again for each printer picked.
    combo.clear();
    for (const PrinterChoice& choice : choices) combo.addItem(toQt(choice.name), choice.number);
}

} // namespace

PrinterDialogHandler SetPrinterDialogHandler(PrinterDialogHandler handler)
{
    return std::exchange(dialogHandler(), std::move(handler));
}

PrinterDialogAnswer RunPrinterDialog(const PrinterDialogRequest& request)
{
    if (dialogHandler()) return dialogHandler()(request);
    frmPrintSetup dialog(request.owner);
    dialog.Setup(request.values);
    dialog.exec();
    // Only the OK button clears PRV_Cancel. Closing the window in another way therefore answers
    // unconfirmed, with the values Setup received.
    return {!dialog.PRV_Cancel, dialog.PRV_Values};
}

PrinterDialogValues startingDialogValues(const PrinterDialogValues& asked, const PrinterCapabilities& capabilities,
                                         const PrinterProperties& defaults)
{
    const auto pick = [](int16_t value, bool taken, int32_t fallback) {
        return taken ? value : static_cast<int16_t>(fallback);
    };
    // Starting from a copy carries the device, driver and port through unchanged; only the six
    // settings below are checked.
    PrinterDialogValues values = asked;
    values.paperSize = pick(asked.paperSize, acceptsPaperSize(capabilities, asked.paperSize), defaults.paperSize);
    values.paperBin = pick(asked.paperBin, acceptsPaperBin(capabilities, asked.paperBin), defaults.paperBin);
    values.printQuality =
        pick(asked.printQuality, acceptsPrintQuality(capabilities, asked.printQuality), defaults.printQuality);
    values.colorMode = pick(asked.colorMode, acceptsColorMode(capabilities, asked.colorMode), defaults.colorMode);
    // Orientation is not looked up in the capabilities: 2 stays landscape, and anything else, 0
    // included, becomes portrait.
    values.orientation = asked.orientation == 2 ? 2 : 1;
    values.copies = pick(asked.copies, asked.copies >= kFewestCopies && asked.copies <= kMostCopies, kFewestCopies);
    return values;
}

frmPrintSetup::frmPrintSetup(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmPrintSetup");
    setWindowTitle("Print Setup");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* printerFrame = new QGroupBox("Printer", this);
    cboPrinterName = new QComboBox(printerFrame);
    cboPrinterName->setMinimumContentsLength(32);
    lblPrinterType = new QLabel(printerFrame);
    auto* printerRows = new QFormLayout(printerFrame);
    printerRows->addRow("Name:", cboPrinterName);
    printerRows->addRow("Type:", lblPrinterType);

    auto* paperFrame = new QGroupBox("Paper", this);
    cboPaperSize = new QComboBox(paperFrame);
    cboPaperSource = new QComboBox(paperFrame);
    auto* paperRows = new QFormLayout(paperFrame);
    paperRows->addRow("Size:", cboPaperSize);
    paperRows->addRow("Source:", cboPaperSource);

    auto* orientationFrame = new QGroupBox("Orientation", this);
    // Radio buttons exclude each other within one parent, so this pair must sit in its own frame.
    // Sharing a parent with the colour pair would let only one of the four be checked.
    optPortrait = new QRadioButton("Portrait", orientationFrame);
    optLandscape = new QRadioButton("Landscape", orientationFrame);
    auto* orientationRows = new QVBoxLayout(orientationFrame);
    orientationRows->addWidget(optPortrait);
    orientationRows->addWidget(optLandscape);

    auto* printFrame = new QGroupBox("Print", this);
    cboPrintQuality = new QComboBox(printFrame);
    optColor = new QRadioButton("Color", printFrame);
    optMonochrome = new QRadioButton("Monochrome", printFrame);
    spnCopies = new QSpinBox(printFrame);
    spnCopies->setRange(kFewestCopies, kMostCopies);
    // Created without a parent; the form layout takes ownership when the row is added below.
    auto* colours = new QHBoxLayout;
    colours->addWidget(optColor);
    colours->addWidget(optMonochrome);
    auto* printRows = new QFormLayout(printFrame);
    printRows->addRow("Quality:", cboPrintQuality);
    printRows->addRow("Color:", colours);
    printRows->addRow("Copies:", spnCopies);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(printerFrame, 0, 0, 1, 2);
    grid->addWidget(paperFrame, 1, 0);
    grid->addWidget(orientationFrame, 1, 1);
    grid->addWidget(printFrame, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Filling the box in Setup also changes its index and fires this signal. The filling_ check
    // keeps that from loading the lists for a printer nobody picked.
    connect(cboPrinterName, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) showPrinter(chosenValues());
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        PRV_Values = chosenValues();
        PRV_Cancel = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    finishLoading();
}

void frmPrintSetup::Setup(const PrinterDialogValues& values)
{
    // Stored before anything is shown, because chosenValues starts from PRV_Values and falls back
    // on it.
    PRV_Values = values;
    printers_ = printerCollection().printers();
    filling_ = true;
    cboPrinterName->clear();
    // Rows are added in the order of printers_, so a row number is also an index into it.
    // showPrinter and chosenValues depend on that, so the box must not be sorted or filtered on
    // its own.
    for (const InstalledPrinter& printer : printers_) cboPrinterName->addItem(toQt(printer.deviceName));
    const InstalledPrinter* asked = findPrinterByName(printers_, values.deviceName);
    // The found pointer points into printers_, so subtracting the start of the array gives its
    // row.
    cboPrinterName->setCurrentIndex(asked == nullptr ? 0 : static_cast<int>(asked - printers_.data()));
    filling_ = false;
    // Called directly because the signal was ignored while filling_ was set.
    showPrinter(values);
}

void frmPrintSetup::showPrinter(const PrinterDialogValues& values)
{
    const int index = cboPrinterName->currentIndex();
    // With no printer installed the index is -1, and the lists stay as they are.
    if (index < 0 || index >= static_cast<int>(printers_.size())) return;
    const InstalledPrinter& printer = printers_[static_cast<size_t>(index)];
    PrinterCollection& collection = printerCollection();
    const PrinterCapabilities capabilities = collection.capabilities(printer.deviceName);
    const PrinterDialogValues start =
        startingDialogValues(values, capabilities, collection.defaults(printer.deviceName));

    filling_ = true;
    lblPrinterType->setText(toQt(printer.driverName));
    fillChoices(*cboPaperSize, capabilities.papers);
    fillChoices(*cboPaperSource, capabilities.bins);
    cboPrintQuality->clear();
    for (int32_t q = 0; q < static_cast<int32_t>(kQualityClasses.size()); ++q)
        cboPrintQuality->addItem(kQualityClasses[static_cast<size_t>(q)], -1 - q);
    for (int32_t dpi : capabilities.resolutions) cboPrintQuality->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    // An accepted or default resolution may be absent from the listed ones. Without an entry of
    // its own, selectByData would fall back to the first item, Draft.
    if (start.printQuality > 0 && cboPrintQuality->findData(start.printQuality) < 0)
        cboPrintQuality->addItem(QStringLiteral("%1 dpi").arg(start.printQuality), start.printQuality);
    // Selection comes after the filling, since it searches the items' data.
    selectByData(*cboPaperSize, start.paperSize);
    selectByData(*cboPaperSource, start.paperBin);
    selectByData(*cboPrintQuality, start.printQuality);
    (start.orientation == 2 ? optLandscape : optPortrait)->setChecked(true);
    optColor->setEnabled(capabilities.colour);
    (start.colorMode == 1 ? optMonochrome : optColor)->setChecked(true);
    spnCopies->setValue(start.copies);
    filling_ = false;
}

PrinterDialogValues frmPrintSetup::chosenValues() const
{
    // Settings whose list has no selection keep the value from PRV_Values.
    PrinterDialogValues values = PRV_Values;
    const int index = cboPrinterName->currentIndex();
    if (index >= 0 && index < static_cast<int>(printers_.size())) {
        // Device, driver and port come from the same entry, so they always belong together.
        const InstalledPrinter& printer = printers_[static_cast<size_t>(index)];
        values.deviceName = printer.deviceName;
        values.driverName = printer.driverName;
        values.port = printer.port;
    }
    values.paperSize = static_cast<int16_t>(currentData(*cboPaperSize, values.paperSize));
    values.paperBin = static_cast<int16_t>(currentData(*cboPaperSource, values.paperBin));
    values.printQuality = static_cast<int16_t>(currentData(*cboPrintQuality, values.printQuality));
    values.orientation = optLandscape->isChecked() ? 2 : 1;
    // Colour mode 1 is monochrome and 2 is colour, matching how showPrinter checks the buttons.
    values.colorMode = optMonochrome->isChecked() ? 1 : 2;
    values.copies = static_cast<int16_t>(spnCopies->value());
    return values;
}

} // namespace relaywright
