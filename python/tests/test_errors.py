"""Bad input: each kind of the README's table raises the zdl.Error subclass
named like the system's failure, with the message zdl reports for it."""

import os
import socket
import struct
import zlib

import pytest

import zdl
from conftest import run


def strings(*items):
    """Streamed short string items."""
    out = b""
    for s in items:
        data = s.encode("ascii")
        out += bytes([6, len(data)]) + data
    return out


def skip_item(data, at):
    """The offset after the streamed string or integer item at offset at."""
    kind = data[at]
    if kind == 6:
        return at + 2 + data[at + 1]
    if kind in (12, 20):
        return at + 5 + struct.unpack_from("<i", data, at + 1)[0]
    if kind == 18:
        return at + 5 + 2 * struct.unpack_from("<i", data, at + 1)[0]
    return at + {2: 2, 3: 3, 4: 5}[kind]


def with_anz(inflated, anz):
    """The content with the header's record count Anz replaced."""
    at = 0
    for _ in range(4):  # magic, version and the two strings of newer versions
        at = skip_item(inflated, at)
    at += 1  # Typ, one raw byte
    end = skip_item(inflated, at)
    return inflated[:at] + b"\x04" + struct.pack("<i", anz) + inflated[end:]


OK = strings("Verdolumen", "2.53", "", "")


def bad_inputs(good):
    """name, bytes of the file, class, message: the README's bad-input table.
    good is the content of a sound file with two records."""
    inflated = zlib.decompress(good)
    corrupt = bytearray(zlib.compress(OK))
    corrupt[2] = 0x07  # first deflate block: final, reserved type
    return [
        ("empty file", b"", "EReadError", "Stream-Lesefehler"),
        ("not zlib data", b"PK plain bytes", "EZDecompressionError", "data error"),
        ("zlib data corrupted inside", bytes(corrupt), "EZDecompressionError", "data error"),
        ("zlib data cut short", good[: len(good) // 2], "EReadError", "Stream-Lesefehler"),
        ("data ends inside an item", zlib.compress(OK[:-3]), "EReadError", "Stream-Lesefehler"),
        ("data ends inside a frame", zlib.compress(inflated[:200000]), "EReadError",
         "Stream-Lesefehler"),
        ("data ends inside a record", zlib.compress(inflated[:-700000]), "EReadError",
         "Stream-Lesefehler"),
        ("magic word in other letters", zlib.compress(strings("VERDOLUMEN", "2.52")),
         "EwrongFileTyp", "No Verdolumen file."),
        ("version above 2.56", zlib.compress(strings("Verdolumen", "2.57", "", "")),
         "EwrongFileTyp", "File version unknown."),
        ("version string too short", zlib.compress(strings("Verdolumen", "2.5")), "ERangeError",
         "Fehler bei Bereichsprüfung"),
        ("version that is no number", zlib.compress(strings("Verdolumen", "2.x3")),
         "EConvertError", "'2x3' ist kein gültiger Integerwert"),
        ("value of the wrong kind", zlib.compress(bytes([2, 5])), "EReadError",
         "Ungültiger Eigenschaftswert"),
        ("negative string length",
         zlib.compress(strings("Verdolumen") + bytes([12, 0xFF, 0xFF, 0xFF, 0xFF])),
         "ERangeError", "Fehler bei Bereichsprüfung"),
        ("string length beyond the data",
         zlib.compress(strings("Verdolumen") + bytes([12, 0, 0, 0, 0x7F]) + b"2.53"),
         "EReadError", "Stream-Lesefehler"),
        ("record count beyond the records", zlib.compress(with_anz(inflated, 2147483647)),
         "EReadError", "Stream-Lesefehler"),
    ]


def test_each_bad_input_raises_its_class_with_the_message(gen, zdl_bin, tmp_path):
    with open(gen("good.xzdl", "--records", 2), "rb") as f:
        good = f.read()
    for name, data, cls, message in bad_inputs(good):
        path = str(tmp_path / "bad.xzdl")
        with open(path, "wb") as f:
            f.write(data)
        with pytest.raises(zdl.Error) as caught:
            zdl.load(path)
        e = caught.value
        assert type(e) is getattr(zdl, cls), name
        assert type(e).__name__ == cls and type(e).__module__ == "zdl", name
        assert str(e) == message, name
        # The same class and text as zdl's failure line.
        r = run([zdl_bin, "info", path], check=False)
        assert r.returncode == 1, name
        assert r.stderr.decode() == f"zdl: {path}: {cls}: {message}\n", name


def test_bytes_after_the_zlib_stream_are_not_read(gen):
    path = gen("a.xzdl", "--records", 1)
    with open(path, "ab") as f:
        f.write(b"trailing bytes")
    assert zdl.load(path).f(1).shape == (480, 640)


def test_a_path_that_names_no_file(tmp_path):
    for path in (tmp_path / "missing.zdl", tmp_path):
        with pytest.raises(FileNotFoundError, match="file not found"):
            zdl.load(path)


def test_a_file_that_cannot_be_opened_is_also_an_os_error(tmp_path):
    # A socket exists and is no directory, but cannot be opened.
    path = str(tmp_path / "s.zdl")
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.bind(path)
        with pytest.raises(zdl.EFOpenError) as caught:
            zdl.load(path)
    finally:
        s.close()
    assert isinstance(caught.value, OSError)
    assert str(caught.value) == f"Datei {path} kann nicht geöffnet werden. No such device or address"


def test_failure_classes_are_a_hierarchy_that_pickles():
    import pickle
    names = ["EwrongFileTyp", "EReadError", "EWriteError", "ERangeError", "EIntOverflow",
             "EConvertError", "EListError", "EZDecompressionError", "EFOpenError",
             "EFCreateError", "EOutOfMemory", "EAbstractError", "EZeroDivide"]
    for name in names:
        cls = getattr(zdl, name)
        assert issubclass(cls, zdl.Error) and cls.__name__ == name
        e = pickle.loads(pickle.dumps(cls("message")))
        assert type(e) is cls and str(e) == "message"
    assert issubclass(zdl.EOutOfMemory, MemoryError)
    assert issubclass(zdl.Error, Exception)
