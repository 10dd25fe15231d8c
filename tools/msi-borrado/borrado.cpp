// Two custom actions of the installer, for a removal while Tarvex runs.
// The files a running program holds cannot be deleted. Windows Installer
// moves them aside and deletes them at the next start by itself; an
// installer that does not (wine's) leaves the program's files in place for
// good. These actions do the same after the removal: each of the package's
// own files still there is moved aside within its folder, so that a new
// install into the folder is never touched, and is deleted at the next
// start, with the package's folders once they are empty. Nothing else is
// touched, and nothing here ever fails the removal.
//   x86_64-w64-mingw32-g++-posix -shared -static -o borrado.dll borrado.cpp -lmsi
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// MSI's strings are asked for twice: once for their length, then whole.
template <typename Leer> std::wstring texto(Leer leer) {
    DWORD largo = 0;
    wchar_t vacio[1] = L"";
    if (leer(vacio, &largo) != ERROR_MORE_DATA)
        return {};
    std::wstring valor(++largo, L'\0');
    if (leer(valor.data(), &largo) != ERROR_SUCCESS)
        return {};
    valor.resize(largo);
    return valor;
}

std::wstring propiedad(MSIHANDLE instalacion, const wchar_t* nombre) {
    return texto([&](wchar_t* destino, DWORD* largo) {
        return MsiGetPropertyW(instalacion, nombre, destino, largo);
    });
}

std::wstring campo(MSIHANDLE registro, unsigned numero) {
    return texto([&](wchar_t* destino, DWORD* largo) {
        return MsiRecordGetStringW(registro, numero, destino, largo);
    });
}

std::wstring carpeta(MSIHANDLE instalacion, const std::wstring& directorio) {
    return texto([&](wchar_t* destino, DWORD* largo) {
        return MsiGetTargetPathW(instalacion, directorio.c_str(), destino, largo);
    });
}

// A free name beside the file, for it to wait there until it is deleted.
std::wstring aparte(const std::wstring& ruta) {
    for (unsigned n = 1; n < 1000; ++n) {
        std::wstring nombre = ruta + L".borrar-" + std::to_wstring(n);
        if (GetFileAttributesW(nombre.c_str()) == INVALID_FILE_ATTRIBUTES)
            return nombre;
    }
    return {};
}

void borrarAlReiniciar(const std::wstring& ruta) {
    DWORD atributos = GetFileAttributesW(ruta.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES)
        return; // removed already, as it should be
    if (atributos & FILE_ATTRIBUTE_DIRECTORY) {
        if (!RemoveDirectoryW(ruta.c_str()))
            MoveFileExW(ruta.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return;
    }
    if (DeleteFileW(ruta.c_str()))
        return;
    std::wstring nombre = aparte(ruta);
    if (!nombre.empty() && MoveFileExW(ruta.c_str(), nombre.c_str(), 0))
        MoveFileExW(nombre.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    else
        MoveFileExW(ruta.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

} // namespace

// Immediate, while the package's tables are at hand: the place of each of
// its files, then each of its folders, deepest first, one a line, as the
// data of the deferred action below.
extern "C" __declspec(dllexport) UINT __stdcall ListarLoQueQueda(MSIHANDLE instalacion) {
    MSIHANDLE base = MsiGetActiveDatabase(instalacion);
    MSIHANDLE vista = 0;
    std::wstring lista;
    std::set<std::wstring> carpetas;
    if (base != 0 &&
        MsiDatabaseOpenViewW(base,
                             L"SELECT `File`.`FileName`, `Component`.`Directory_` FROM "
                             L"`File`, `Component` WHERE `File`.`Component_` = "
                             L"`Component`.`Component`",
                             &vista) == ERROR_SUCCESS &&
        MsiViewExecute(vista, 0) == ERROR_SUCCESS) {
        MSIHANDLE registro = 0;
        while (MsiViewFetch(vista, &registro) == ERROR_SUCCESS) {
            std::wstring nombre = campo(registro, 1); // "SHORT~1.DLL|long name.dll"
            nombre = nombre.substr(nombre.find(L'|') + 1);
            std::wstring donde = carpeta(instalacion, campo(registro, 2));
            MsiCloseHandle(registro);
            if (donde.empty() || nombre.empty())
                continue;
            lista += donde + nombre + L'\n';
            carpetas.insert(donde);
        }
    }
    std::vector<std::wstring> hondas(carpetas.begin(), carpetas.end());
    std::ranges::stable_sort(hondas, std::ranges::greater{}, &std::wstring::size);
    for (const std::wstring& donde : hondas)
        lista += donde + L'\n';
    MsiSetPropertyW(instalacion, L"BorrarAlReiniciar", lista.c_str());
    if (vista != 0)
        MsiCloseHandle(vista);
    if (base != 0)
        MsiCloseHandle(base);
    return ERROR_SUCCESS;
}

// Deferred, after the files are removed: what is still there is held open.
extern "C" __declspec(dllexport) UINT __stdcall BorrarAlReiniciar(MSIHANDLE instalacion) {
    std::wstring lista = propiedad(instalacion, L"CustomActionData");
    for (size_t desde = 0; desde < lista.size();) {
        size_t hasta = lista.find(L'\n', desde);
        if (hasta == std::wstring::npos)
            hasta = lista.size();
        std::wstring ruta = lista.substr(desde, hasta - desde);
        if (!ruta.empty() && ruta.back() == L'\\')
            ruta.pop_back(); // a folder: its name without the separator
        if (!ruta.empty())
            borrarAlReiniciar(ruta);
        desde = hasta + 1;
    }
    return ERROR_SUCCESS;
}
