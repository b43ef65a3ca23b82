#pragma once
// The printer set-up dialog "Print Setup": printer, paper size and source,
// orientation, print quality, colour and copies. It takes the device, driver
// and port with the six values and a flags value, and gives back the chosen
// device, port and six values, confirmed or cancelled.
//
// RunPrinterDialog shows it modally, or hands the request to the handler that
// SetPrinterDialogHandler installed (tests answer it that way).

#include "app/dialogs/form_dialog.h"
#include "app/printing/printers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace relaywright {

struct PrinterDialogValues {
    std::string deviceName;
    std::string driverName;
    std::string port;
    int16_t colorMode = 0;
    int16_t paperSize = 0;
    int16_t paperBin = 0;
    int16_t orientation = 0;
    int16_t printQuality = 0;
    int16_t copies = 0;
};

// The flag of a printer set-up (rather than a print) dialog.
inline constexpr int32_t kPrintSetupFlag = 64;

struct PrinterDialogRequest {
    QWidget* owner = nullptr;
    PrinterDialogValues values;
    int32_t flags = 0;
};

struct PrinterDialogAnswer {
    bool confirmed = false;
    PrinterDialogValues values;
};

using PrinterDialogHandler = std::function<PrinterDialogAnswer(const PrinterDialogRequest&)>;
// Replaces the window by `handler` (nullptr: the window again); answers the previous one.
PrinterDialogHandler SetPrinterDialogHandler(PrinterDialogHandler handler);
PrinterDialogAnswer RunPrinterDialog(const PrinterDialogRequest& request);

// The value the dialog starts a setting at: the asked one when the printer
// takes it, else the printer's default.
PrinterDialogValues startingDialogValues(const PrinterDialogValues& asked, const PrinterCapabilities& capabilities,
                                         const PrinterProperties& defaults);

class frmPrintSetup : public FormDialog {
public:
    explicit frmPrintSetup(QWidget* parent = nullptr);

    // Lists the installed printers and selects the asked one (else the first).
    void Setup(const PrinterDialogValues& values);

    bool PRV_Cancel = true;
    PrinterDialogValues PRV_Values;

    QComboBox* cboPrinterName;
    QLabel* lblPrinterType;
    QComboBox* cboPaperSize;
    QComboBox* cboPaperSource;
    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    QComboBox* cboPrintQuality;
    QRadioButton* optColor;
    QRadioButton* optMonochrome;
    QSpinBox* spnCopies;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    // Fills the printer's lists and selects the values it takes.
    void showPrinter(const PrinterDialogValues& values);
    PrinterDialogValues chosenValues() const;

    std::vector<InstalledPrinter> printers_;
    bool filling_ = false;
};

} // namespace relaywright
