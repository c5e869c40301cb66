#include "gdisurface.h"

#include "widetext.h"

#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const wchar_t programFace[] = L"Pythagoras Gothic";

// A bitmap's pixel holds red, green and blue from the high byte down; a Colour from the low one.
std::uint32_t pixelOf(Colour colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// What a drag step changed is gathered in bands of this many rows, and repainted as the
// boxes of its runs within each band: a slanted side's changed pixels are then a few boxes a
// band high, not the bounding box of the side, which the paint would copy twice whole.
constexpr LONG bandHeight = 16;
// Runs of a band closer than this are repainted as one box: each box is a call to GDI.
constexpr LONG joinedGap = 32;

// As the system's IntersectRect and UnionRect, which a drag step would call a thousand times
// each across the library's boundary.
bool isEmptyRect(const RECT &rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT intersection(const RECT &a, const RECT &b)
{
    const RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return isEmptyRect(result) ? RECT{} : result;
}

RECT unite(const RECT &a, const RECT &b)
{
    if (isEmptyRect(a))
        return isEmptyRect(b) ? RECT{} : b;
    if (isEmptyRect(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT rectOf(const surface::PixelRect &rect)
{
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// Bit for bit: penStroke gives the same pixels for the same arguments, while 0 and -0, which
// compare equal, might not give the same.
bool sameBits(const surface::Segment &a, const surface::Segment &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}

bool GdiSurface::Item::operator==(const Item &other) const
{
    const auto sameRect = [](const surface::PixelRect &a, const surface::PixelRect &b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    return colour == other.colour && text == other.text && fontHeight == other.fontHeight
           && topLeft.x == other.topLeft.x && topLeft.y == other.topLeft.y
           && std::equal(rects.begin(), rects.end(), other.rects.begin(), other.rects.end(), sameRect);
}

bool GdiSurface::Item::sameStroke(const Item &other) const
{
    return text.empty() && other.text.empty() && colour == other.colour && sameBits(line, other.line)
           && drawWidth == other.drawWidth && drawStyle == other.drawStyle;
}

GdiSurface::GdiSurface(HWND client) : m_client(client) {}

GdiSurface::~GdiSurface()
{
    destroyLayer(m_persistent);
    destroyLayer(m_composed);
    if (m_font)
        DeleteObject(m_font);
}

void GdiSurface::setCheckStates(const std::array<LRESULT, 3> &states)
{
    m_checkStates = states;
}

void GdiSurface::resize(int deviceWidth, int deviceHeight, int dotsPerInch)
{
    if (deviceWidth == m_deviceWidth && deviceHeight == m_deviceHeight && dotsPerInch == m_dotsPerInch)
        return;
    destroyLayer(m_persistent);
    destroyLayer(m_composed);
    m_deviceWidth = std::max(0, deviceWidth);
    m_deviceHeight = std::max(0, deviceHeight);
    m_dotsPerInch = dotsPerInch > 0 ? dotsPerInch : 96;
    m_logicalWidth = int(std::lround(m_deviceWidth / devicePixelRatio()));
    m_logicalHeight = int(std::lround(m_deviceHeight / devicePixelRatio()));
    m_items.clear();
    m_shown.clear();
    m_itemsShown = false;
    m_persistentChanged = RECT{};
    m_changedBands.assign(std::size_t((m_deviceHeight + bandHeight - 1) / bandHeight), {});
    InvalidateRect(m_client, nullptr, FALSE);
    if (m_deviceWidth == 0 || m_deviceHeight == 0)
        return;
    m_persistent = createLayer("Resize");
    m_composed = createLayer("Resize");
    // Blank until the Resize handler, which follows every resize, draws the grid afresh.
    fillRects(m_persistent, m_settings.backColour(), {{0, 0, m_deviceWidth, m_deviceHeight}},
              RECT{0, 0, m_deviceWidth, m_deviceHeight});
}

void GdiSurface::paint(HDC target, const RECT &area)
{
    const RECT clip = intersection(area, RECT{0, 0, m_deviceWidth, m_deviceHeight});
    if (isEmpty() || isEmptyRect(clip)) {
        HBRUSH background = CreateSolidBrush(m_settings.backColour());
        FillRect(target, &area, background);
        DeleteObject(background);
        return;
    }
    rasteriseItems();
    compose(clip);
    BitBlt(target, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, m_composed.dc, clip.left,
           clip.top, SRCCOPY);
}

void GdiSurface::showChanges()
{
    // Compared item by item in drawing order: a drag step draws the same items in the same
    // order each time, and the square that did not move repaints nothing. A stroke of the
    // same line and pen as the one shown takes over its pixels rather than making them again.
    for (std::vector<RECT> &band : m_changedBands)
        band.clear();
    markChanged(m_persistentChanged);
    m_persistentChanged = RECT{};
    const std::size_t count = m_itemsShown ? 0 : std::max(m_items.size(), m_shown.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool drawn = i < m_items.size();
        const bool shown = i < m_shown.size();
        if (drawn && m_items[i].pending) {
            if (shown && m_items[i].sameStroke(m_shown[i])) {
                takeOverPixels(m_items[i], m_shown[i]);
                continue;
            }
            rasterise(m_items[i]);
        }
        if (drawn && shown && m_items[i] == m_shown[i])
            continue;
        if (drawn)
            markChanged(m_items[i]);
        if (shown)
            markChanged(m_shown[i]);
    }
    m_itemsShown = true;
    const std::vector<RECT> changed = joinedChanges();
    if (changed.empty())
        return;
    // Painted now rather than through WM_PAINT: under Wine the invalidation, the paint
    // message, BeginPaint and EndPaint were seven requests to its server a drag step (the
    // update region and the caret twice each, the visible region), GetDC none while the
    // window stays where it is.
    HDC dc = GetDC(m_client);
    if (!dc) {
        for (const RECT &rect : changed)
            InvalidateRect(m_client, &rect, FALSE);
        return;
    }
    // Composed box by box, then copied to the window at once through a clip of them all:
    // under Wine each copy to a window is a call to its window surface, 2 us each, 86 a paint
    // on a drag.
    RECT bounds{};
    for (const RECT &rect : changed) {
        compose(rect);
        bounds = unite(bounds, rect);
    }
    std::vector<char> region(sizeof(RGNDATAHEADER) + changed.size() * sizeof(RECT));
    auto *header = reinterpret_cast<RGNDATAHEADER *>(region.data());
    *header = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(changed.size()), 0, bounds};
    std::copy(changed.begin(), changed.end(), reinterpret_cast<RECT *>(region.data() + sizeof(RGNDATAHEADER)));
    HRGN clip = ExtCreateRegion(nullptr, DWORD(region.size()), reinterpret_cast<const RGNDATA *>(region.data()));
    if (clip && SelectClipRgn(dc, clip) != ERROR) {
        BitBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, m_composed.dc,
               bounds.left, bounds.top, SRCCOPY);
    } else {
        for (const RECT &rect : changed)
            BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_composed.dc, rect.left,
                   rect.top, SRCCOPY);
    }
    if (clip) {
        // The window's own context keeps its clip to the next paint, which has clips of its own.
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    ReleaseDC(m_client, dc);
}

GdiSurface::WorldPoint GdiSurface::deviceToWorld(int x, int y) const
{
    // Through volatile, as on the desktop: the optimiser must not drop the narrowing to float.
    const volatile float worldX = float(m_scale.toUserX(x / devicePixelRatio()));
    const volatile float worldY = float(m_scale.toUserY(y / devicePixelRatio()));
    return {worldX, worldY};
}

void GdiSurface::Cls()
{
    if (m_settings.autoRedraw()) {
        clearLayers();
        return;
    }
    // The drawing that the window shows stays for the comparison at the next paint.
    if (m_itemsShown) {
        std::swap(m_items, m_shown);
        m_itemsShown = false;
    }
    for (Item &item : m_items) {
        if (item.rects.capacity() == 0)
            continue;
        item.rects.clear();
        m_spareRects.push_back(std::move(item.rects));
    }
    m_items.clear();
}

void GdiSurface::BackColor(Colour colour)
{
    m_settings.setBackColour(colour);
    clearLayers();
}

void GdiSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    if (isEmpty())
        return;
    Item item;
    item.colour = colour.value_or(m_settings.foreColour());
    item.line = {worldToDeviceX(x1), worldToDeviceY(y1), worldToDeviceX(x2), worldToDeviceY(y2)};
    item.drawWidth = m_settings.drawWidth();
    item.drawStyle = m_settings.drawStyle();
    item.rects = spareRects();
    if (m_settings.autoRedraw()) {
        rasterise(item);
        fillRects(m_persistent, item.colour, item.rects, RECT{0, 0, m_deviceWidth, m_deviceHeight});
        markPersistent(item.bounds);
        return;
    }
    // Most of a drag's steps are never shown, a paint coming at most once a display frame:
    // their strokes' pixels are made only when a paint needs them.
    item.pending = true;
    keepShown();
    m_items.push_back(std::move(item));
}

void GdiSurface::Print(const std::string &text)
{
    if (isEmpty())
        return;
    const double x = worldToDeviceX(m_settings.currentX());
    const double y = worldToDeviceY(m_settings.currentY());
    // Far outside the client area a text shows nothing, and its place would not fit an int.
    if (!(std::fabs(x) < 1 << 24 && std::fabs(y) < 1 << 24))
        return;
    Item item;
    item.colour = m_settings.foreColour();
    item.text = wideText(text, "Print");
    if (item.text.empty())
        return;
    // Points are 1/72 inch at the monitor's resolution; a negative height asks for the
    // characters' size, not the cell's, as a point size means.
    item.fontHeight = -int(std::lround(m_settings.fontSize() * m_dotsPerInch / 72.0));
    item.topLeft = {LONG(std::lround(x)), LONG(std::lround(y))};
    SelectObject(m_composed.dc, areaFont(item.fontHeight));
    SIZE size{};
    if (!GetTextExtentPoint32W(m_composed.dc, item.text.c_str(), int(item.text.size()), &size))
        throw RuntimeError("Print", "the text cannot be measured");
    // A glyph may reach a little beyond its advance.
    const LONG overhang = -item.fontHeight / 8 + 1;
    item.bounds = {item.topLeft.x - overhang, item.topLeft.y, item.topLeft.x + size.cx + overhang,
                   item.topLeft.y + size.cy};
    if (m_settings.autoRedraw()) {
        drawText(m_persistent, item, RECT{0, 0, m_deviceWidth, m_deviceHeight});
        markPersistent(item.bounds);
    } else {
        keepShown();
        m_items.push_back(std::move(item));
    }
}

void GdiSurface::Refresh()
{
    m_persistentChanged = RECT{};
    rasteriseItems();
    m_itemsShown = true;
    if (!RedrawWindow(m_client, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW))
        throw RuntimeError("Refresh", "the window cannot be repainted");
}

std::int16_t GdiSurface::Value(CheckBox box)
{
    // The button's states are numbered as the figure's: clear, checked, greyed.
    switch (m_checkStates[std::size_t(box)]) {
    case BST_UNCHECKED:
        return 0;
    case BST_CHECKED:
        return 1;
    case BST_INDETERMINATE:
        return 2;
    }
    throw RuntimeError("Value", "unknown check state");
}

GdiSurface::Layer GdiSurface::createLayer(const char *operation) const
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_deviceWidth;
    // Negative: the rows run from the top down, as the device coordinates do.
    info.bmiHeader.biHeight = -m_deviceHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Layer layer;
    void *bits = nullptr;
    layer.dc = CreateCompatibleDC(nullptr);
    layer.bitmap = layer.dc ? CreateDIBSection(layer.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!layer.bitmap) {
        if (layer.dc)
            DeleteDC(layer.dc);
        throw RuntimeError(operation, "no bitmap of the client area's size can be made");
    }
    layer.previous = SelectObject(layer.dc, layer.bitmap);
    layer.pixels = static_cast<std::uint32_t *>(bits);
    SetBkMode(layer.dc, TRANSPARENT);
    SetTextAlign(layer.dc, TA_LEFT | TA_TOP);
    return layer;
}

void GdiSurface::destroyLayer(Layer &layer) const
{
    if (!layer.dc)
        return;
    SelectObject(layer.dc, layer.previous);
    DeleteObject(layer.bitmap);
    DeleteDC(layer.dc);
    layer = Layer{};
}

void GdiSurface::fillRects(Layer &layer, Colour colour, const surface::PixelRect *first,
                           const surface::PixelRect *last, const RECT &clip) const
{
    const std::uint32_t pixel = pixelOf(colour);
    for (const surface::PixelRect *rect = first; rect != last; ++rect) {
        const RECT cut = intersection(rectOf(*rect), clip);
        for (LONG y = cut.top; y < cut.bottom; ++y) {
            std::uint32_t *row = layer.pixels + std::size_t(y) * std::size_t(m_deviceWidth);
            std::fill(row + cut.left, row + cut.right, pixel);
        }
    }
}

void GdiSurface::fillRects(Layer &layer, Colour colour, const std::vector<surface::PixelRect> &rects, const RECT &clip) const
{
    fillRects(layer, colour, rects.data(), rects.data() + rects.size(), clip);
}

void GdiSurface::rasterise(Item &stroke) const
{
    stroke.pending = false;
    // The dots as the other front ends place them, not as GDI's own dotted pen does; not smoothed.
    surface::penStroke(stroke.line, stroke.drawWidth, stroke.drawStyle, devicePixelRatio(), m_deviceWidth,
                       m_deviceHeight, stroke.rects);
    // From the top down, so that a paint finds the rows it needs by halving; in one colour,
    // the order of an item's rectangles does not change its pixels.
    const auto higher = [](const surface::PixelRect &a, const surface::PixelRect &b) { return a.y < b.y; };
    if (!std::is_sorted(stroke.rects.begin(), stroke.rects.end(), higher))
        std::stable_sort(stroke.rects.begin(), stroke.rects.end(), higher);
    for (const surface::PixelRect &rect : stroke.rects) {
        stroke.bounds = unite(stroke.bounds, rectOf(rect));
        stroke.tallest = std::max(stroke.tallest, rect.height);
    }
}

void GdiSurface::rasteriseItems()
{
    for (Item &item : m_items)
        if (item.pending)
            rasterise(item);
}

void GdiSurface::compose(const RECT &clip)
{
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(m_deviceWidth);
        std::copy(m_persistent.pixels + row + clip.left, m_persistent.pixels + row + clip.right,
                  m_composed.pixels + row + clip.left);
    }
    // In drawing order, so that later colours cover earlier ones as they were drawn.
    for (const Item &item : m_items) {
        if (isEmptyRect(intersection(item.bounds, clip)))
            continue;
        if (!item.text.empty()) {
            drawText(m_composed, item, clip);
            continue;
        }
        // The rows from the first that can reach the clip, the tallest being that tall, to the
        // last that starts above its bottom.
        const surface::PixelRect *begin = item.rects.data();
        const surface::PixelRect *end = begin + item.rects.size();
        const surface::PixelRect *first = std::partition_point(
            begin, end, [&](const surface::PixelRect &rect) { return rect.y + item.tallest <= clip.top; });
        const surface::PixelRect *last =
            std::partition_point(first, end, [&](const surface::PixelRect &rect) { return rect.y < clip.bottom; });
        fillRects(m_composed, item.colour, first, last, clip);
    }
}

void GdiSurface::markChanged(const Item &item)
{
    if (item.rects.empty()) {
        markChanged(item.bounds);
        return;
    }
    // The rows come from the top down: what they cover is gathered a band at a time, a box
    // for each band rather than one for each row.
    RECT gathered{};
    LONG gatheredBand = -1;
    for (const surface::PixelRect &pixels : item.rects) {
        const RECT rect = rectOf(pixels);
        const LONG firstBand = rect.top / bandHeight;
        const LONG lastBand = (rect.bottom - 1) / bandHeight;
        if (firstBand != gatheredBand || lastBand != gatheredBand) {
            markChanged(gathered);
            gathered = RECT{};
        }
        if (firstBand == lastBand) {
            gathered = unite(gathered, rect);
            gatheredBand = firstBand;
        } else {
            markChanged(rect);
            gatheredBand = -1;
        }
    }
    markChanged(gathered);
}

void GdiSurface::markChanged(const RECT &rect)
{
    const RECT cut = intersection(rect, RECT{0, 0, m_deviceWidth, m_deviceHeight});
    if (isEmptyRect(cut))
        return;
    for (LONG band = cut.top / bandHeight; band * bandHeight < cut.bottom; ++band)
        m_changedBands[std::size_t(band)].push_back(RECT{cut.left, std::max(cut.top, band * bandHeight), cut.right,
                                                         std::min(cut.bottom, (band + 1) * bandHeight)});
}

std::vector<RECT> GdiSurface::joinedChanges()
{
    std::vector<RECT> joined;
    for (std::vector<RECT> &band : m_changedBands) {
        std::sort(band.begin(), band.end(), [](const RECT &a, const RECT &b) { return a.left < b.left; });
        const std::size_t first = joined.size();
        for (const RECT &rect : band) {
            if (joined.size() > first && rect.left <= joined.back().right + joinedGap)
                joined.back() = unite(joined.back(), rect);
            else
                joined.push_back(rect);
        }
    }
    return joined;
}

void GdiSurface::drawText(Layer &layer, const Item &text, const RECT &clip) const
{
    const int saved = SaveDC(layer.dc);
    IntersectClipRect(layer.dc, clip.left, clip.top, clip.right, clip.bottom);
    SelectObject(layer.dc, areaFont(text.fontHeight));
    SetTextColor(layer.dc, text.colour);
    TextOutW(layer.dc, text.topLeft.x, text.topLeft.y, text.text.c_str(), int(text.text.size()));
    RestoreDC(layer.dc, saved);
    // A text is the only drawing that GDI does in the layers, and it may hold it in its batch:
    // the pixels that the program writes itself must come after it, and need no flush else.
    GdiFlush();
}

HFONT GdiSurface::areaFont(int height) const
{
    if (m_font && height == m_fontHeight)
        return m_font;
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, programFace);
    if (!font)
        throw RuntimeError("FontSize", "no font of that size can be made");
    // Selected out of both layers before it goes: a font still selected is never freed.
    if (m_font) {
        SelectObject(m_persistent.dc, GetStockObject(SYSTEM_FONT));
        SelectObject(m_composed.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(m_font);
    }
    m_font = font;
    m_fontHeight = height;
    return m_font;
}

void GdiSurface::clearLayers()
{
    if (!isEmpty())
        fillRects(m_persistent, m_settings.backColour(), {{0, 0, m_deviceWidth, m_deviceHeight}},
                  RECT{0, 0, m_deviceWidth, m_deviceHeight});
    m_items.clear();
    m_shown.clear();
    m_itemsShown = false;
    m_persistentChanged = RECT{};
    InvalidateRect(m_client, nullptr, FALSE);
}

void GdiSurface::keepShown()
{
    if (!m_itemsShown)
        return;
    m_shown = m_items;
    m_itemsShown = false;
}

void GdiSurface::takeOverPixels(Item &stroke, Item &shown)
{
    std::swap(stroke.rects, shown.rects);
    stroke.bounds = shown.bounds;
    stroke.tallest = shown.tallest;
    stroke.pending = false;
}

std::vector<surface::PixelRect> GdiSurface::spareRects()
{
    if (m_spareRects.empty())
        return {};
    std::vector<surface::PixelRect> rects = std::move(m_spareRects.back());
    m_spareRects.pop_back();
    return rects;
}

void GdiSurface::markPersistent(const RECT &rect)
{
    m_persistentChanged = unite(m_persistentChanged, rect);
}
