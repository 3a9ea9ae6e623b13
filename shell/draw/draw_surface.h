#pragma once
// A drawing area with a back buffer: drawing goes into the buffer, Present
// shows it after the next vertical blank. The surface sets itself up when it
// is first shown, and fails on a screen that cannot show its pixels exactly;
// the buffer keeps its contents after presenting.

#include <cstdint>
#include <functional>
#include <optional>

#include <QImage>
#include <QString>
#include <QWidget>

#include "shell/draw/error_report.h"
#include "shell/draw/vblank.h"
#include "shell/draw/vblank_waits.h"

namespace kubrano {

class DrawSurface : public QWidget {
public:
    // Runs while the surface is set up; gives the name of what failed, if anything.
    using SetupStep = std::function<std::optional<QString>()>;

    // `name` names the surface in a set-up error ("Board surface").
    explicit DrawSurface(QString name, QWidget* parent = nullptr);

    // Seams, to be set before the first show.
    void SetSetupStep(SetupStep step);
    void SetErrorReport(ErrorReport report);
    void SetVBlankWaiter(VBlankWaiter wait);  // empty: the screen's own
    // Without a waiter of its own the surface owes its waits to `waits`,
    // shared with the other surfaces of the window, and settles them right
    // before its buffer goes to the screen. Null: it sleeps each wait itself.
    void ShareVBlankWaits(VBlankWaits* waits);
    // Whether Present owes its wait to the shared waits.
    bool OwesVBlankWaits() const;
    // Once `main`'s set-up has failed, this surface's own failure goes
    // unreported: without the main surface there are no pictures anyway, and
    // the player gets one box. Null to report always.
    // The main surface, when shown, is set up first.
    void SetCoveredBy(DrawSurface* main);

    // True once set-up has succeeded; a failed set-up is never tried again.
    bool ReadyToDraw() const;
    // True once set-up has been tried and has failed.
    bool SetupFailed() const;

    // Every pixel takes the raw 5-6-5 value, shown in RGB. No-op until set up.
    void FillRaw(std::uint32_t raw);

    // Waits for the vertical blank, then shows the back buffer at once. A
    // buffer equal to the one last shown is not sent to the display again,
    // and of another only the band of rows that changed.
    void Present();
    // Present for a caller that knows the buffer differs from the one last
    // shown only inside `changed` (empty: nowhere), so nothing is compared.
    void PresentChanged(const QRect& changed);

    // Whether `image` is what the last present showed.
    bool Shows(const QImage& image) const;

    // RGB32, the size of the area; a null image until set up.
    QImage& BackBuffer();
    const QImage& BackBuffer() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUp();
    // Waits, then sends the changed band: the one given, or found by comparing.
    void Show(std::optional<QRect> known);

    QString name_;
    SetupStep setupStep_;
    ErrorReport report_ = ShowErrorReport;
    VBlankWaiter waitForVBlank_;
    VBlankWaits* sharedWaits_ = nullptr;
    DrawSurface* coveredBy_ = nullptr;
    QImage backBuffer_;
    QImage presented_;  // a copy of the buffer as last presented
    QImage shown_;      // the buffer at device size, on a scaled screen
    bool setupTried_ = false;
    bool ready_ = false;
};

// The full-width band from the first to the last row in which two images of
// the same size and format differ; none when they are equal.
std::optional<QRect> ChangedRows(const QImage& before, const QImage& after);

// The buffer pixel shown at a device pixel, nearest first. Wherever the scale
// turns a run of buffer pixels (a 16-pixel cell) into whole device pixels,
// that run starts and ends on device pixels, so equal cells stay equal.
int SourcePixel(int device, int deviceLength, int bufferLength);

// Fills `target` from `source` by SourcePixel in both directions; both RGB32.
void ScaleNearest(const QImage& source, QImage& target);

}  // namespace kubrano
