#pragma once

// The picture, scroll and cross-hair mechanics of a graph pane: a page drawn
// once into a picture (picGraph) inside a clipping panel (picPanel) that two
// scroll bars (0..100) and the keys move, the cross-hair with its two
// read-outs that follows a left press in a plot area, and the hit test of
// the value-axis buttons. The window that owns the pane draws the page and
// reacts to a button press (ButtonPressed); scrolling, resizing and
// repaints only move or show the picture.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QImage;
class QLabel;
class QScrollBar;
class clsGraphFrame;
class clsLabelControl;
class clsLineControl;
class clsPictureSurface;

class clsGraphView : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QFrame *picPanel = nullptr;
        QLabel *picGraph = nullptr;
        QScrollBar *cHScroll = nullptr;
        QScrollBar *cVscroll = nullptr;
    };

    clsGraphView(QObject *parent, clsGraphFrame &page, const Controls &controls);
    ~clsGraphView() override;

    // The surface the page is drawn on; ShowImage puts its picture into
    // picGraph at its drawn size.
    clsPictureSurface &Surface() { return *m_surface; }
    void ShowImage();
    // The picture as drawn last (empty before the first drawing).
    const QImage &Image() const;

    // Both bars to 0 (the page to the top left corner).
    void ResetScroll();
    void cHScroll_Change();
    void cVscroll_Change();
    // Lays the steps of the bars out: k = visible / page × 200 within
    // 20..200, SmallChange k / 10, LargeChange k; a page that fits
    // disables its bar at 0; a gap that opened below or right of a
    // scrolled page is closed.
    void picPanel_Resize();
    // Page Up/Down (33/34), Up/Down (38/40), Left/Right (37/39).
    void picPanel_KeyDown(int keyCode);

    // Mouse on the picture, in pixels of the picture: a left press in a
    // plot area shows the cross-hair (the value read-out only on line and
    // bar graphs); a left press on a value-axis button calls the handler
    // with the point in twips of the page.
    void picGraph_MouseDown(Qt::MouseButton button, int x, int y);
    void picGraph_MouseMove(int x, int y);
    void picGraph_MouseUp();
    void myCrossHairVisible(bool bIsVisible);
    bool IsCrossHair() const { return mblnCrossHair; }
    using ButtonHandler = std::function<void(float sngX, float sngY)>;
    void setButtonHandler(ButtonHandler handler) { m_onButton = std::move(handler); }

    // Twips of the page for pixels of the picture.
    float myTwips(int px) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class LineControl;
    class LabelControl;
    static void mySteps(QScrollBar *bar, int visible, int size);

    clsGraphFrame &m_page;
    Controls m_c;
    std::unique_ptr<clsPictureSurface> m_surface;
    QFrame *cLineH = nullptr;
    QFrame *cLineV = nullptr;
    QLabel *lblX = nullptr;
    QLabel *lblY = nullptr;
    std::unique_ptr<LineControl> m_lineH;
    std::unique_ptr<LineControl> m_lineV;
    std::unique_ptr<LabelControl> m_labelX;
    std::unique_ptr<LabelControl> m_labelY;
    bool mblnCrossHair = false;
    ButtonHandler m_onButton;
};
