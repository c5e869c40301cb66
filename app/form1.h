#pragma once

#include "app/figureaccessibility.h"
#include "scene/scenestate.h"
#include "app/raster/rastersurface.h"
#include "app/formcontrols.h"

#include <QWidget>

/// The window: owns the scene and the surface, and forwards every event to the program's handlers.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    /// Builds the window at its designed size and runs the Load handler; Resize and
    /// Activate follow from Qt when the window is shown and activated.
    explicit Form1(QWidget *parent = nullptr);

    const FormControls &controls() const { return m_controls; }
    FigureAccessibility &accessibility() { return m_accessibility; }
    SceneState &scene() { return m_scene; }
    RasterSurface &surface() { return m_surface; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void checkBoxClicked();
    /// Runs a handler, then tells assistive technology what it changed of the figure.
    template <typename Handler>
    void handle(const char *event, Handler &&handler);

    // First: it installs the window's accessibility factory before the controls are built,
    // whose first accessibility event would otherwise make Qt keep its default for the window.
    FigureAccessibility m_accessibility;
    FormControls m_controls;
    SceneState m_scene;
    RasterSurface m_surface;
};
