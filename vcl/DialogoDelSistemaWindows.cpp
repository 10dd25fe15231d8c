#include "vcl/DialogoDelSistema.h"

#include "vcl/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <shobjidl.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>
#include <vector>

namespace tarvex::vcl {
namespace {

using Microsoft::WRL::ComPtr;

// "Archivos de Texto ASCII (*.txt)" gives its whole text to show and
// "*.txt" to match; several patterns in the parentheses are ';'-separated
// for Windows.
struct TTipoDeArchivo {
    std::wstring nombre;
    std::wstring patron;
};

std::vector<TTipoDeArchivo> tipos(const QStringList& filtros) {
    static const QRegularExpression parentesis(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    std::vector<TTipoDeArchivo> lista;
    for (const QString& filtro : filtros) {
        const QRegularExpressionMatch encontrado = parentesis.match(filtro);
        const QString patrones = encontrado.hasMatch() ? encontrado.captured(1) : filtro;
        lista.push_back({filtro.toStdWString(), patrones.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                    .join(QLatin1Char(';'))
                                                    .toStdWString()});
    }
    return lista;
}

ComPtr<IShellItem> carpeta(const QString& ruta) {
    ComPtr<IShellItem> elemento;
    if (ruta.isEmpty() || !QFileInfo(ruta).isDir() ||
        FAILED(SHCreateItemFromParsingName(QDir::toNativeSeparators(ruta).toStdWString().c_str(),
                                           nullptr, IID_PPV_ARGS(&elemento)))) {
        return nullptr;
    }
    return elemento;
}

// Selects the offered name once the dialog has put the focus in it, unless
// the system has selected some of it already (Windows selects the name
// without its extension): a name typed then replaces it.
class TNombreSeleccionado : public IFileDialogEvents {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** objeto) override {
        if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
            *objeto = static_cast<IFileDialogEvents*>(this);
            AddRef();
            return S_OK;
        }
        *objeto = nullptr;
        return E_NOINTERFACE;
    }
    // On the caller's stack, for the dialog's lifetime.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // The dialog's first folder comes as it is being set up, before it
    // gives the focus: the selection waits for the dialog's next turn.
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* /*dialogo*/) override {
        if (!visto_) {
            visto_ = true;
            SetTimer(nullptr, 0, 0, &TNombreSeleccionado::seleccionar);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* /*dialogo*/) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog* /*dialogo*/,
                                               IShellItem* /*carpeta*/) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog* /*dialogo*/) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog* /*dialogo*/, IShellItem* /*archivo*/,
                                               FDE_SHAREVIOLATION_RESPONSE* /*r*/) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog* /*dialogo*/) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog* /*dialogo*/, IShellItem* /*archivo*/,
                                          FDE_OVERWRITE_RESPONSE* /*r*/) override {
        return S_OK;
    }

private:
    static void CALLBACK seleccionar(HWND /*ventana*/, UINT /*mensaje*/, UINT_PTR reloj,
                                     DWORD /*ahora*/) {
        KillTimer(nullptr, reloj);
        HWND foco = GetFocus();
        wchar_t clase[16] = L"";
        if (foco == nullptr || GetClassNameW(foco, clase, 16) == 0 ||
            lstrcmpiW(clase, L"Edit") != 0) {
            return;
        }
        DWORD desde = 0;
        DWORD hasta = 0;
        SendMessageW(foco, EM_GETSEL, reinterpret_cast<WPARAM>(&desde),
                     reinterpret_cast<LPARAM>(&hasta));
        if (desde == hasta) {
            SendMessageW(foco, EM_SETSEL, 0, -1);
        }
    }

    bool visto_ = false;
};

} // namespace

std::optional<bool> dialogoDelSistema(TFileDialog& d, QWidget* padre) {
    if (QGuiApplication::platformName() != QLatin1String("windows") ||
        QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) {
        return std::nullopt; // the tests' offscreen platform: Qt's own dialog
    }
    const bool abrir = d.tipo == TFileDialog::TTipo::Abrir;
    ComPtr<IFileDialog> dialogo;
    if (FAILED(CoCreateInstance(abrir ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr,
                                CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialogo)))) {
        return std::nullopt;
    }
    // A name that does not exist is taken when opening (opening it then
    // reports it missing), and the save commands ask about replacing
    // themselves, about the name they really write.
    FILEOPENDIALOGOPTIONS opciones = 0;
    dialogo->GetOptions(&opciones);
    opciones |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    opciones &= abrir ? ~FOS_FILEMUSTEXIST : ~FOS_OVERWRITEPROMPT;
    dialogo->SetOptions(opciones);
    if (!d.Title.isEmpty()) {
        dialogo->SetTitle(d.Title.toStdWString().c_str());
    }
    const std::vector<TTipoDeArchivo> lista = tipos(d.Filter);
    std::vector<COMDLG_FILTERSPEC> filtros;
    for (const TTipoDeArchivo& tipo : lista) {
        filtros.push_back({tipo.nombre.c_str(), tipo.patron.c_str()});
    }
    if (!filtros.empty()) {
        dialogo->SetFileTypes(static_cast<UINT>(filtros.size()), filtros.data());
        dialogo->SetFileTypeIndex(1);
    }
    // An offered name with its folder opens there; the folder last used
    // otherwise.
    const QFileInfo ofrecido(d.FileName);
    ComPtr<IShellItem> donde;
    if (!d.FileName.isEmpty() && ofrecido.isAbsolute()) {
        donde = carpeta(ofrecido.absolutePath());
    }
    if (donde == nullptr) {
        donde = carpeta(d.InitialDir);
    }
    if (donde != nullptr) {
        dialogo->SetFolder(donde.Get());
    }
    if (!d.FileName.isEmpty()) {
        dialogo->SetFileName(ofrecido.fileName().toStdWString().c_str());
    }
    TNombreSeleccionado nombre;
    DWORD aviso = 0;
    const bool avisado = SUCCEEDED(dialogo->Advise(&nombre, &aviso));
    QWidget* ventana = padre != nullptr ? padre->window() : nullptr;
    const HRESULT resultado =
        dialogo->Show(ventana != nullptr ? reinterpret_cast<HWND>(ventana->winId()) : nullptr);
    if (avisado) {
        dialogo->Unadvise(aviso);
    }
    ComPtr<IShellItem> elegido;
    PWSTR ruta = nullptr;
    if (FAILED(resultado) || FAILED(dialogo->GetResult(&elegido)) ||
        FAILED(elegido->GetDisplayName(SIGDN_FILESYSPATH, &ruta))) {
        return false;
    }
    d.FileName = QDir::fromNativeSeparators(QString::fromWCharArray(ruta));
    CoTaskMemFree(ruta);
    return true;
}

} // namespace tarvex::vcl
