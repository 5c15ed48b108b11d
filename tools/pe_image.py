"""Reads and patches the few parts of a Windows executable that the program's link step and
its tests look at: the entry point, the data directories, the static and delayed imports, the
load configuration and the checksum. Both word sizes: PE32 (the shipped program) and PE32+
(the 64-bit twin the tests run where no 32-bit code runs).

The reading is pefile's (Debian's python3-pefile). What stays here is ours: where a part must
lie in the file's raw data for the loader to find it there, and the two patches the link step
makes (a data-directory entry and the checksum field), written into the bytes in place, so
that nothing else of the file changes.
"""

import struct

import pefile

IMPORT_DIRECTORY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]
LOAD_CONFIG_DIRECTORY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG"]
DELAY_IMPORT_DIRECTORY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]
DELAY_DESCRIPTOR_SIZE = 32


class ImageError(Exception):
    """The file is not a PE32 or PE32+ image this module can read."""


class Form:
    """What differs between PE32 and PE32+ for the parts read and patched here."""

    def __init__(self, word, dependent_load_flags_offset):
        self.word = word  # bytes of a pointer: thunks, IAT slots
        self.word_format = "<I" if word == 4 else "<Q"
        # IMAGE_LOAD_CONFIG_DIRECTORY32/64: the WORD after CSDVersion (pefile 2023 still
        # names it Reserved1).
        self.dependent_load_flags_offset = dependent_load_flags_offset


FORMS = {pefile.OPTIONAL_HEADER_MAGIC_PE: Form(4, 54), pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS: Form(8, 78)}


def _text(value):
    return value.decode("ascii") if isinstance(value, bytes) else value


def _function(entry):
    """A pefile import entry as "Name", or "#ordinal" for one imported by ordinal."""
    return _text(entry.name) if entry.name else f"#{entry.ordinal}"


class Image:
    """The bytes of an executable (data, a bytearray the caller may change) and what pefile
    reads from them; each reading looks at the bytes as they are at that moment."""

    def __init__(self, data):
        self.data = bytearray(data)
        pe = self._pe()
        self.form = FORMS[pe.OPTIONAL_HEADER.Magic]
        self.entry_point = pe.OPTIONAL_HEADER.AddressOfEntryPoint
        self.image_base = pe.OPTIONAL_HEADER.ImageBase
        self.sections = [(_text(s.Name.rstrip(b"\0")), s.VirtualAddress,
                          max(s.Misc_VirtualSize, s.SizeOfRawData), s.PointerToRawData, s.SizeOfRawData)
                         for s in pe.sections]

    def _pe(self):
        """pefile's reading of the bytes as they are now (made again when they changed)."""
        if getattr(self, "_parsed_from", None) != self.data:
            try:
                pe = pefile.PE(data=bytes(self.data), fast_load=True)
            except pefile.PEFormatError as e:
                raise ImageError(e.value)
            if pe.OPTIONAL_HEADER.Magic not in FORMS:
                raise ImageError(f"optional header magic {pe.OPTIONAL_HEADER.Magic:#x} "
                                 f"is neither PE32 nor PE32+")
            pe.parse_data_directories(
                directories=[IMPORT_DIRECTORY, LOAD_CONFIG_DIRECTORY, DELAY_IMPORT_DIRECTORY])
            self._parsed, self._parsed_from = pe, bytes(self.data)
        return self._parsed

    @property
    def is_64bit(self):
        return self.form.word == 8

    def section_of(self, rva):
        """The name of the section that holds rva, or None."""
        for name, address, size, _, _ in self.sections:
            if address <= rva < address + size:
                return name
        return None

    def offset(self, rva, length=1):
        """The file offset of rva; the length bytes from there must lie in raw section data
        (the loader maps nothing else from the file)."""
        for _, address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address + length > raw_size:
                    raise ImageError(f"RVA {rva:#x} (+{length}) lies in uninitialised data")
                return raw_offset + rva - address
        raise ImageError(f"RVA {rva:#x} lies in no section")

    def _entry(self, index):
        return self._pe().OPTIONAL_HEADER.DATA_DIRECTORY[index]

    def directory(self, index):
        entry = self._entry(index)
        return entry.VirtualAddress, entry.Size

    def set_directory(self, index, rva, size):
        struct.pack_into("<II", self.data, self._entry(index).get_file_offset(), rva, size)

    def imports(self):
        """{dll name as written: [function names, or "#ordinal"]} of the static imports."""
        pe = self._pe()
        return {_text(d.dll): [_function(f) for f in d.imports]
                for d in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}

    def delay_descriptors(self):
        """The RVAs of the delay-import descriptors the delay-import directory lists (ld 2.40
        leaves that directory empty: the link step finds them in its link map instead)."""
        pe = self._pe()
        return [pe.get_rva_from_offset(d.struct.get_file_offset())
                for d in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])]

    def delay_imports(self, descriptors=None):
        """{dll name: [(function name or "#ordinal", RVA its address slot holds before the first
        call)]} of the delay-import descriptors at the given RVAs (default: those the directory
        lists). A descriptor holds RVAs (Attributes bit 0) or, in the older form, addresses."""
        pe = self._pe()
        found = {}
        for rva in self.delay_descriptors() if descriptors is None else descriptors:
            self.offset(rva, DELAY_DESCRIPTOR_SIZE)
            # pefile walks on from the descriptor to the zero one: the first it reads is this.
            read = pe.parse_delay_import_directory(rva, DELAY_DESCRIPTOR_SIZE)
            if not read or read[0].struct.get_file_offset() != self.offset(rva):
                raise ImageError(f"no delay-import descriptor with imports at RVA {rva:#x}")
            # A slot holds the thunk's address; pefile gives it as an RVA already where it took
            # the descriptor for the older form (Attributes 0 in a PE32 image).
            bias = 0 if read[0].struct.grAttrs == 0 and not self.is_64bit else self.image_base
            found[_text(read[0].dll)] = [(_function(f), f.struct_iat.AddressOfData - bias)
                                         for f in read[0].imports]
        return found

    def load_config(self):
        """(size field, DependentLoadFlags) of the load configuration, or None without one;
        the flags read as 0 when the size does not cover them."""
        rva, _ = self.directory(LOAD_CONFIG_DIRECTORY)
        if rva == 0:
            return None
        self.offset(rva, 4)
        config = getattr(self._pe(), "DIRECTORY_ENTRY_LOAD_CONFIG", None)
        if config is None:
            raise ImageError(f"the load configuration at RVA {rva:#x} cannot be read")
        end = self.form.dependent_load_flags_offset + 2
        if config.struct.Size < end:
            return config.struct.Size, 0
        self.offset(rva, end)
        flags = getattr(config.struct, "DependentLoadFlags", None)
        return config.struct.Size, config.struct.Reserved1 if flags is None else flags

    def checksum_offset(self):
        """Where the checksum field lies in the file."""
        return self._pe().OPTIONAL_HEADER.get_field_absolute_offset("CheckSum")

    def stored_checksum(self):
        return self._pe().OPTIONAL_HEADER.CheckSum

    def computed_checksum(self):
        """The PE checksum of the bytes as they are (Windows' CheckSumMappedFile)."""
        return pefile.PE(data=bytes(self.data), fast_load=True).generate_checksum()

    def update_checksum(self):
        struct.pack_into("<I", self.data, self.checksum_offset(), self.computed_checksum())


def read(path):
    with open(path, "rb") as f:
        return Image(f.read())
