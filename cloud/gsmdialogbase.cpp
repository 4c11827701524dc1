/*
 * Keeps a copy of one shared record, refills the widgets whenever setModel() replaces it, and
 * frees the dialog after closing.
 */
#include "cloud/gsmdialogbase.h"

GSMDialogBase::GSMDialogBase(QWidget *parent)
    : QDialog(parent)
{
}

void GSMDialogBase::setModel(const TransferModel &model)
{
    m_model = model;
    fillFromModel();
}

void GSMDialogBase::closeDialog()
{
    close();
    deleteLater();
}
