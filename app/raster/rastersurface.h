#pragma once

#include "surface/drawingsurface.h"
#include "surface/settingssurface.h"
#include "app/raster/persistentlayer.h"
#include "app/raster/tilemask.h"
#include "app/raster/transientlayer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <array>
#include <optional>

class QCheckBox;
class QRegion;
class QWidget;

/// The drawing surface over a widget's client area: the persistent layer, an image at the
/// screen's device pixel ratio, under the transient layer, drawing kept to be replayed at
/// that ratio; and a world-to-logical mapping set by Scale.
class RasterSurface final : public surface::SettingsSurface
{
public:
    explicit RasterSurface(QWidget &client);

    /// The boxes that Value reads, in the order Check1, Check2, Check3.
    void bindCheckBoxes(const QCheckBox *check1, const QCheckBox *check2, const QCheckBox *check3);

    /// Follows the client area to a new size, with the persistent layer blank.
    void resize(const QSize &logicalSize, qreal devicePixelRatio);
    /// Paints the persistent, then the transient layer onto the widget for a region.
    void paint(QPainter &painter, const QRegion &region);
    /// A point of the client area (logical pixels) in the current units, single precision.
    QPointF logicalToWorld(const QPointF &logical) const;
    QPointF worldToLogical(double x, double y) const;

    void Cls() override;
    void BackColor(Colour colour) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) override;
    void FontSize(float points) override;
    void Print(const std::string &text) override;
    void Refresh() override;
    std::int16_t Value(CheckBox box) override;

private:
    int clientWidth() const override { return m_size.width(); }
    int clientHeight() const override { return m_size.height(); }
    friend class SurfaceProbe;

    void clearLayers();
    /// Marks what changed once the handler that drew it has returned, and asks for one
    /// repaint of all of it, rather than a repaint request for every line.
    void scheduleRepaint();
    void markChanges();
    void repaintChanged();
    /// The text in the current font and the foreground colour, at the device pixel ratio.
    const QImage &textPicture(const QString &text);

    QWidget &m_client;
    std::array<const QCheckBox *, 3> m_checkBoxes{};

    QSize m_size;
    qreal m_devicePixelRatio = 1;
    PersistentLayer m_persistent;
    TransientLayer m_transient;
    /// What changed on either layer since the window was last asked to repaint.
    TileMask m_changed;
    bool m_changesQueued = false;
    /// The persistent layer was cleared since the window was last asked to show it; the
    /// drawing on it since then is compared whole with what the window shows, not marked.
    bool m_persistentCleared = false;
    QElapsedTimer m_sinceRepaint;
    QTimer m_frameWait;

    /// The texts' font: the window's own until the program sets a size.
    QFont m_font;
    /// Texts rendered in the current font: a figure prints the same few numbers again and
    /// again, and large glyphs are not cached by Qt, which fills them as outlines each time.
    QHash<QString, QImage> m_textPictures;
};
