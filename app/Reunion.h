// The files of one batch, from however many starts of the program they
// come. Explorer runs a verb once for each file selected (a command line
// names one file), so on Windows the first start of a verb gathers the
// files of the starts that follow, which hand theirs over and end; all go
// to one window. The Linux file managers hand every file to one start, and
// nothing is gathered there (ReunionPosix.cpp, ReunionWindows.cpp).
#pragma once

#include "lote/Nombres.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace tarvex::app {

class TReunion : public QObject {
    Q_OBJECT

public:
    // For the batches of `sentido` of this user, in this session.
    explicit TReunion(lote::TSentido sentido);
    ~TReunion() override;
    TReunion(const TReunion&) = delete;
    TReunion& operator=(const TReunion&) = delete;

    // Hands `archivos` to the start that gathers this batch, when there is
    // one: true, and this start is to end. False when this start is the one
    // that gathers (or no other could be reached): it shows the window.
    bool entregar(const QStringList& archivos);
    // From now on the files of later starts are taken, and `llegaron`
    // says so.
    void escuchar();
    // The files taken since the last call.
    QStringList tomar();
    // The batch is to begin: no more files are taken (later starts make a
    // window of their own), and those taken and not yet given are given.
    QStringList cerrar();

signals:
    void llegaron();

private:
    struct TEstado; // what the system keeps for it
    std::unique_ptr<TEstado> estado_;
};

} // namespace tarvex::app
