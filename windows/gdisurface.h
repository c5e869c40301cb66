#pragma once

#include "surface/drawingsurface.h"
#include "surface/settingssurface.h"
#include "surface/strokerects.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The drawing surface over a window's client area with GDI: the persistent layer in a memory
/// bitmap at the monitor's resolution, the transient layer kept as drawing and painted over
/// it in a second bitmap before anything reaches the screen, and a world-to-logical mapping
/// set by Scale, a logical pixel being 1/96 inch.
class GdiSurface final : public surface::SettingsSurface
{
public:
    struct WorldPoint
    {
        float x, y;
    };

    explicit GdiSurface(HWND client);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface &) = delete;
    GdiSurface &operator=(const GdiSurface &) = delete;

    /// The boxes' states that Value reads, in the order Check1, Check2, Check3, as the window
    /// read them when they last changed: each drag step reads all three, and a message to a
    /// box passes its subclass, which under Wine asks the server three times.
    void setCheckStates(const std::array<LRESULT, 3> &states);
    const std::array<LRESULT, 3> &checkStates() const { return m_checkStates; }
    /// Follows the client area to a new size in device pixels at that many dots per inch,
    /// with both layers blank.
    void resize(int deviceWidth, int deviceHeight, int dotsPerInch);
    /// Paints the persistent, then the transient layer onto the window within the rectangle.
    void paint(HDC target, const RECT &area);
    /// Paints the window where the drawing changed since it was last shown.
    void showChanges();
    /// A point of the client area (device pixels) in the current units, single precision.
    WorldPoint deviceToWorld(int x, int y) const;

    void Cls() override;
    void BackColor(Colour colour) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) override;
    void Print(const std::string &text) override;
    void Refresh() override;
    std::int16_t Value(CheckBox box) override;

private:
    int clientWidth() const override { return m_logicalWidth; }
    int clientHeight() const override { return m_logicalHeight; }
    /// One stroke or text of the transient layer: a stroke as its line and pen and as device
    /// pixels, those made only when a paint needs them; a text as a text to draw.
    struct Item
    {
        Colour colour;
        /// The line in device coordinates and the pen that penStroke takes; a resize empties
        /// the lists of items, so the canvas and the pixel ratio are the surface's.
        surface::Segment line{};
        std::int16_t drawWidth = 0;
        std::int16_t drawStyle = 0;
        /// A stroke whose pixels are not made yet.
        bool pending = false;
        std::vector<surface::PixelRect> rects;
        std::wstring text;
        int fontHeight = 0;
        POINT topLeft{};
        RECT bounds{};
        /// The height of its tallest rectangle.
        int tallest = 0;
        bool operator==(const Item &other) const;
        /// Whether both are strokes of the same line, pen and colour, which give the same pixels.
        bool sameStroke(const Item &other) const;
    };

    /// A bitmap that the program writes pixels into directly, and GDI draws texts into.
    struct Layer
    {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        std::uint32_t *pixels = nullptr;
    };

    double devicePixelRatio() const { return m_dotsPerInch / 96.0; }
    double worldToDeviceX(double x) const { return m_scale.toPixelX(x) * devicePixelRatio(); }
    double worldToDeviceY(double y) const { return m_scale.toPixelY(y) * devicePixelRatio(); }
    bool isEmpty() const { return m_persistent.pixels == nullptr; }
    Layer createLayer(const char *operation) const;
    void destroyLayer(Layer &layer) const;
    void fillRects(Layer &layer, Colour colour, const surface::PixelRect *first, const surface::PixelRect *last,
                   const RECT &clip) const;
    void fillRects(Layer &layer, Colour colour, const std::vector<surface::PixelRect> &rects, const RECT &clip) const;
    /// A stroke's pixels from its line and pen, rows from the top down.
    void rasterise(Item &stroke) const;
    /// The pixels of every stroke still pending, as a paint of all of them needs.
    void rasteriseItems();
    /// The persistent layer and the transient drawing over it within the clip, in m_composed.
    void compose(const RECT &clip);
    /// Adds what an item covers to the changes that the window has not shown yet.
    void markChanged(const Item &item);
    void markChanged(const RECT &rect);
    /// The changes that the window has not shown yet, as boxes to repaint.
    std::vector<RECT> joinedChanges();
    void drawText(Layer &layer, const Item &text, const RECT &clip) const;
    HFONT areaFont(int height) const;
    void clearLayers();
    /// Before drawing is added to items that the window shows as they are: keeps them as
    /// they were for the comparison at the next paint.
    void keepShown();
    /// A stroke that gives the same pixels as the one shown in its place takes them over,
    /// which the shown one no longer needs: the window shows the new one from now on.
    static void takeOverPixels(Item &stroke, Item &shown);
    /// Empty storage for a stroke's rectangles, from what Cls cleared where there is some.
    std::vector<surface::PixelRect> spareRects();
    void markPersistent(const RECT &rect);

    HWND m_client;
    std::array<LRESULT, 3> m_checkStates{BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED};

    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    int m_dotsPerInch = 96;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    Layer m_persistent;
    Layer m_composed;

    std::vector<Item> m_items;
    /// The rectangles' storage of the strokes that Cls cleared, for the next strokes to fill:
    /// a drag step draws as many strokes as the one before, each in a few hundred rows.
    std::vector<std::vector<surface::PixelRect>> m_spareRects;
    /// The transient drawing that the window last showed, where it is not m_items: a paint
    /// leaves the items as the drawing shown, and they come here only when they change, by a
    /// swap at a Cls, as a copy when drawing is added to them.
    std::vector<Item> m_shown;
    /// Whether the window shows m_items as they are, and m_shown is out of date.
    bool m_itemsShown = false;
    /// What changed on the persistent layer since the window last showed it.
    RECT m_persistentChanged{};
    /// What changed since the window last showed it, by band of rows from the top.
    std::vector<std::vector<RECT>> m_changedBands;
    mutable HFONT m_font = nullptr;
    mutable int m_fontHeight = 0;
};
