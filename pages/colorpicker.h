#pragma once

// A circular colour picker drawn by the widget itself: an outer ring of hues
// and an inner ring of the shades of the hue in use. A left press or drag on
// the hue ring changes the hue (keeping saturation and value); on the shade
// ring it picks that shade. Every change is reported through
// signal_colorChanged. Main thread only.

#include "pages/colorring.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

class ColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPicker(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // The hue in use, 0 to 360 (360 stands for 0); kept over grey colours.
    int hue() const { return m_hue; }
    // Radii and markers follow the current size (also before the widget
    // was first shown and laid out).
    ColorRing::Geometry geometryOfRings() const;
    QPointF hueMarker() const;
    QPointF shadeMarker() const;
    // The centre of the contents rectangle.
    QPoint ringCentre() const;

    // The shade ring's colour at a point (the shade angle decides the shade);
    // an invalid colour when the point lies outside the shade ring.
    QColor colorFromPointOnColorRing(const QPointF &point) const;

    QSize sizeHint() const override;

signals:
    void signal_colorChanged(const QColor &col);

public slots:
    // Shows the colour; nothing when it is the colour already shown. Emits
    // signal_colorChanged otherwise.
    void setColor(const QColor &col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum DragMode { NoDrag = 0, HueDrag = 1, ShadeDrag = 2 };

    // The hue ring at a point: hue, colour and markers; true when the hue
    // differs from the colour's.
    bool takeHueAt(const QPointF &point);
    // The shade ring at a point: true when the colour changed.
    bool takeShadeAt(const QPointF &point);
    // The hue ring with its edge shading depends only on the size: drawn
    // once per size and kept.
    const QImage &hueRingImage();
    void drawShadeRing(QPainter &painter) const;
    void drawMarkers(QPainter &painter) const;

    QColor m_color;
    int m_hue = 0;
    double m_hueAngle = 0;
    double m_shadeAngle = 0;
    int m_dragMode = NoDrag;
    QImage m_hueRing;
};
