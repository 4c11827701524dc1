#pragma once

// Readies the main settings and lighting pages for a model while its open
// runs on the device thread (at least 650 ms of protocol waits): the CPI
// rows, the light modes' list and the decoded pictures of the model the
// arrived product id names, and the main settings page's frame pictures
// while that page has not shown yet, one step per event-loop turn, so that
// the open result's setMouseType only brings them back to their start.
// Nothing on screen changes: both pages stay hidden behind the no-device
// page until the result. Main thread only.
//
// The result's model decides what the pages show: cancel() drops the steps
// not yet run, and a model's setMouseType replaces whatever another model's
// preparation left.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class LightMain;
class QWidget;
class MainSettingWidget;

class ModelShapePreparer : public QObject
{
    Q_OBJECT

public:
    ModelShapePreparer(MainSettingWidget *mainSettings, LightMain *lighting, QObject *parent = nullptr);

    // Starts the steps for the model of a product id (cable or receiver);
    // an id of no supported model starts nothing. Steps of an earlier call
    // that have not run are dropped.
    void prepareForProductId(quint16 productId);
    void prepare(int mouseType);
    // Adds steps that decode the frame pictures a page not shown yet will
    // show, one per step, so its first showing finds them decoded. Steps of
    // a model's preparation or cancel() drop them.
    void preparePicturesOf(const QWidget *page);
    void cancel();
    bool isPreparing() const { return !m_steps.isEmpty(); }

private:
    void addPictureSteps(const QWidget *page);
    void runNextStep();

    QPointer<MainSettingWidget> m_mainSettings;
    QPointer<LightMain> m_lighting;
    QList<std::function<void()>> m_steps;
    QTimer m_stepTimer;
};
