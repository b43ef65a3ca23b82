#pragma once
// The "Legend" page of the Ladder Diagram Options: the diagram's legend on a
// canvas in a scrolling viewport, where the user loads a legend file in its
// place, removes it, saves it as a legend file, edits the texts of its text
// boxes in place and sets or clears the pictures of its picture boxes. It
// adds, moves and deletes no objects.
//
// The page works on a copy (objects, texts, font names, the four legend
// values, the nine slot pictures; a text panel per text box, a picture per
// picture box) and reaches the engine only in applyToEngine, at "Ok".
//
// Sound forms:
// - Pictures are held in memory: reading a legend file, changing a picture
//   and saving a legend leave the project's slot files ("bitmap_<n>.tmp")
//   alone, so a cancelled dialog never alters the next save; they change at
//   "Ok" through SaveDiagramBitmapObjects.
// - A picture Qt cannot read (a metafile among them) gives the "Load
//   Picture Error" message; pictures enter legend files as BMP.
// - A failed "Save As..." shows its error; editing a text that changes it
//   counts as a change of the dialog.

#include "app/options/diagram_options_rules.h"
#include "app/project/legend_codec.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace relaywright {

class PersistentPicture;
class ucAnimatedBorder;

class LegendPage : public QWidget {
public:
    explicit LegendPage(QWidget* parent);
    ~LegendPage() override;

    // Set-up: the copy from the engine's legend, drawn.
    void loadFromEngine();
    // Apply: the copy into the engine's legend (texts numbered again,
    // picture box i in slot i when it has a picture).
    void applyToEngine();

    // The file read into the copy: "" when read, else why not.
    std::string ReadLegendFile(const std::string& path);
    // A chosen legend file in place of the copy, with the message of a failure.
    void LoadLegendInDiagramProcedure(const std::string& folder, const std::string& name);
    // The copy written as a legend file: "" when written, else the error.
    std::string writeLegendFile(const std::string& path);

    // Runs on every change the page makes (a legend, a picture, a text).
    std::function<void()> onChanged;

    // ---- The copy, as the page holds it.
    const std::vector<rw::DRAWINGOBJECT>& objects() const { return legend_.objects; }
    const LegendFileSizes& legendSizes() const { return legend_.sizes; }
    // Text panel k's caption (k from 1), in the code page.
    const std::string& textCaption(size_t k) const { return captions_.at(k - 1); }
    size_t textPanelCount() const { return captions_.size(); }
    // Picture box i's picture (i from 1): null without one.
    const QImage& picturePanel(size_t i) const { return pictures_.at(i - 1); }
    int32_t selectedPicture() const { return selected_; }
    const LegendHotRectangles& hotRectangles() const { return hot_; }

    // ---- Controls.
    QWidget* picViewport = nullptr;
    PersistentPicture* picLegend = nullptr;
    QScrollBar* vScroll2 = nullptr;
    QScrollBar* hScroll2 = nullptr;
    QPushButton* cmdAddLegend = nullptr;
    QPushButton* cmdRemoveLegend = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdChangePicture = nullptr;
    QPushButton* cmdClearPicture = nullptr;
    QPlainTextEdit* txtLegendText = nullptr;
    ucAnimatedBorder* ucAnimatedBorderPicture = nullptr;
    std::vector<QLabel*> lblLegendText; // text panel k at [k - 1]

    // The user's actions.
    void addLegendClicked();
    void removeLegendClicked();
    void saveAsClicked();
    void changePictureClicked();
    void clearPictureClicked();
    // A press on the canvas at (x, y).
    void canvasPressed(int x, int y);
    // A click on text panel k (from 1) and the editor's leaving.
    void editText(size_t k);
    void finishTextEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void emptyCopy();
    void removePanels();
    void sizeCanvas(int width, int height);
    void drawLegend();
    void drawTextPanel(const rw::DRAWINGOBJECT& o, size_t k, int ox, int oy);
    void drawPageCount(const rw::DRAWINGOBJECT& o, int ox, int oy);
    void copyOntoCanvas(const QImage& picture, const QRect& where);
    void refreshBorder();
    void updateButtons();
    void changed();

    LegendFileContent legend_;               // pictures unused: slots_ hold them
    std::array<QImage, 9> slots_;            // the bitmap records, slot i at [i - 1]
    std::vector<std::string> captions_;      // text panel k at [k - 1]
    std::vector<QImage> pictures_;           // picture panel i at [i - 1]; null: none
    LegendHotRectangles hot_;
    int32_t selected_ = 0;
    size_t editedPanel_ = 0; // the text panel under the editor; 0 none
};

} // namespace relaywright
