#pragma once

// The base of the shared-configuration centre's dialogs: a dialog that holds
// one shared item, fills its widgets from it and closes and deletes itself.
// Main thread only.

#include "vocabulary/transfermodel.h"

#include <QDialog>

class GSMDialogBase : public QDialog
{
public:
    explicit GSMDialogBase(QWidget *parent = nullptr);

    // Copies the record, then fills the widgets from it.
    void setModel(const TransferModel &model);
    const TransferModel &model() const { return m_model; }

    // Closes the dialog and deletes it later.
    void closeDialog();

protected:
    // Fills the widgets from the record.
    virtual void fillFromModel() = 0;

    TransferModel m_model;
};
