#pragma once
// frmDiagramPrintOptions ("  Print Options"): the five page options of the
// diagram print preview: page usage, clipping of drawing objects, legend,
// border and border style, each border style beside a sample drawn by the
// preview's PrintBorder. Its enabling rules are plain
// (printOptionsEnabling, print_preview_window_rules.h). Cancel and the close
// box set PRV_OptionsCanceled.

#include "app/dialogs/form_dialog.h"
#include "app/printing/print_preview.h"

#include <QPixmap>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmDiagramPrintOptions : public FormDialog {
public:
    explicit frmDiagramPrintOptions(QWidget* parent = nullptr);

    void Setup(int32_t pageUsage, int32_t clipDrawing, int32_t printLegend, int32_t printBorder, int32_t borderType);
    // `base` with the five options as the dialog leaves them.
    PrintOptions chosenOptions(const PrintOptions& base) const;

    int32_t PRV_OptionsPageUsage = 0;
    int32_t PRV_OptionsClipDrawing = 0;
    int32_t PRV_OptionsLegend = 0;
    int32_t PRV_OptionsBorder = 0;
    int32_t PRV_OptionsBorderType = 0;
    int32_t PRV_OptionsCanceled = 0;
    int32_t PRV_FormLoaded = 0;

    QGroupBox* framePageUsage = nullptr;
    QGroupBox* frameLegend = nullptr;
    QGroupBox* frameBorder = nullptr;
    std::array<QRadioButton*, 2> ctoptPageUsage{};
    QCheckBox* ctchkClipDrawingObjects = nullptr;
    std::array<QRadioButton*, 3> ctoptLegend{};
    std::array<QRadioButton*, 3> ctoptBorder{};
    std::array<QRadioButton*, 8> ctoptBorderStyle{};
    QLabel* picBorderStyles = nullptr;
    // The texts the rules enable with their options.
    QLabel* lblClipDrawing = nullptr;
    QLabel* lblLegendBottom = nullptr;
    QLabel* lblLegendEachPage = nullptr;
    QLabel* lblBorderEntireDiagram = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

protected:
    void activated() override;

private:
    void build();
    void ApplyEnablingRules();
    void DrawBorderSamples();

    bool filling_ = false;
};

} // namespace relaywright
