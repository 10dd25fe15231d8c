#!/usr/bin/env python3
"""The installer's two dialogs, as Windows Installer tables to import with
msibuild (wixl carries no user interface): the licence the About window
shows, which the user accepts before anything is installed or declines to
install nothing, and the word that it is installed. A silent install
(/qn, /qb) shows neither, as Windows Installer's own dialogs go.

    tools/msi-licencia/licencia.py ACERCA.UI FOLDER

writes FOLDER/Dialog.idt, Control.idt, ControlEvent.idt and TextStyle.idt.
Every string in them is ASCII: the licence's own letters go as RTF's
Windows-1252 escapes, so the tables read the same in any code page.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def contrato(ui):
    """The licence agreement, as the About window's text holds it."""
    for cadena in ET.parse(ui).getroot().iter("string"):
        texto = cadena.text or ""
        if "CONTRATO DE LICENCIA" in texto:
            return texto[texto.index("CONTRATO DE LICENCIA"):]
    sys.exit(f"licencia: no licence agreement in {ui}")


def rtf(texto):
    """The agreement as RTF: its paragraphs reflowed to the dialog's width,
    a numbered clause hanging from its number."""
    def letras(linea):
        salida = []
        for letra in linea:
            if letra in "\\{}":
                salida.append("\\" + letra)
            elif ord(letra) < 128:
                salida.append(letra)
            else:
                salida.extend(f"\\'{b:02x}" for b in letra.encode("cp1252"))
        return "".join(salida)

    parrafos = []
    for bloque in texto.strip().split("\n\n"):
        lineas = [linea.strip() for linea in bloque.split("\n")]
        numero, tab, resto = lineas[0].partition("\t")
        if tab:
            cuerpo = " ".join([resto] + lineas[1:])
            parrafos.append("\\li420\\fi-420\\tx420 " + letras(numero) + "\\tab " + letras(cuerpo))
        else:
            parrafos.append("\\li0\\fi0 " + letras(" ".join(lineas)))
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}"
            "\\f0\\fs16 " + "\\par\\sa80 ".join(parrafos) + "\\par}")


def tabla(carpeta, nombre, columnas, tipos, claves, filas):
    lineas = ["\t".join(columnas), "\t".join(tipos), "\t".join([nombre] + claves)]
    lineas += ["\t".join(str(campo) for campo in fila) for fila in filas]
    (carpeta / f"{nombre}.idt").write_bytes(("\r\n".join(lineas) + "\r\n").encode("ascii"))


def main():
    ui, carpeta = Path(sys.argv[1]), Path(sys.argv[2])
    carpeta.mkdir(parents=True, exist_ok=True)
    tabla(carpeta, "TextStyle", ["TextStyle", "FaceName", "Size", "Color", "StyleBits"],
          ["s72", "s32", "i2", "I4", "I2"], ["TextStyle"],
          [["Normal", "Tahoma", 8, "", 0], ["Titulo", "Tahoma", 9, "", 1]])
    tabla(carpeta, "Dialog",
          ["Dialog", "HCentering", "VCentering", "Width", "Height", "Attributes", "Title",
           "Control_First", "Control_Default", "Control_Cancel"],
          ["s72", "i2", "i2", "i2", "i2", "I4", "L128", "s50", "S50", "S50"], ["Dialog"],
          # Attributes 3: visible and modal.
          [["Licencia", 50, 50, 370, 270, 3, "Contrato de licencia de [ProductName]",
            "Texto", "Aceptar", "Cancelar"],
           ["Instalado", 50, 50, 370, 95, 3, "[ProductName]", "Cerrar", "Cerrar", "Cerrar"]])
    # Attributes: 1 visible, 2 enabled, 4 sunken.
    tabla(carpeta, "Control",
          ["Dialog_", "Control", "Type", "X", "Y", "Width", "Height", "Attributes", "Property",
           "Text", "Control_Next", "Help"],
          ["s72", "s50", "s20", "i2", "i2", "i2", "i2", "I4", "S72", "L0", "S50", "L50"],
          ["Dialog_", "Control"],
          [["Licencia", "Encabezado", "Text", 15, 10, 340, 15, 3, "",
            "{\\Titulo}Contrato de licencia", "", ""],
           ["Licencia", "Indicacion", "Text", 15, 27, 340, 20, 3, "",
            "Lea el contrato. Para instalar [ProductName], pulse Acepto; para no "
            "instalarlo, Cancelar.", "", ""],
           ["Licencia", "Texto", "ScrollableText", 15, 50, 340, 175, 7, "",
            rtf(contrato(ui)), "Aceptar", ""],
           ["Licencia", "Aceptar", "PushButton", 214, 238, 70, 17, 3, "", "&Acepto",
            "Cancelar", ""],
           ["Licencia", "Cancelar", "PushButton", 289, 238, 66, 17, 3, "", "Cancelar",
            "Texto", ""],
           ["Instalado", "Mensaje", "Text", 15, 20, 340, 30, 3, "",
            "[ProductName] [ProductVersion] se ha instalado.", "", ""],
           ["Instalado", "Cerrar", "PushButton", 289, 65, 66, 17, 3, "", "Cerrar", "", ""]])
    tabla(carpeta, "ControlEvent",
          ["Dialog_", "Control_", "Event", "Argument", "Condition", "Ordering"],
          ["s72", "s50", "s50", "s255", "S255", "I2"],
          ["Dialog_", "Control_", "Event", "Argument", "Condition"],
          [["Licencia", "Aceptar", "EndDialog", "Return", "1", 1],
           ["Licencia", "Cancelar", "EndDialog", "Exit", "1", 1],
           ["Instalado", "Cerrar", "EndDialog", "Return", "1", 1]])


if __name__ == "__main__":
    main()
