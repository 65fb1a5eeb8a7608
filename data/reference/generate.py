#!/usr/bin/python3
"""Builds the three reference files of the toolbox from the MinGW-w64 headers
and import libraries of Debian's mingw-w64 packages.

The headers are read with libclang for the i686 target, so every type size,
structure layout and constant value is the compiler's own. The import
libraries say which DLL exports each function and how many bytes of
parameters it takes off the stack; every declaration written must add up to
that count. Run it through ./generate beside this file; it writes
32bitapi.00_, 32bitconst.00_, 32bittypes.00_ and generated.txt here (or in
the folder given with --out) and
gives the same bytes on every run with the same packages.
"""

import collections
import ctypes
import fnmatch
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import clang.cindex as ci

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = '/usr/share/mingw-w64/include'
LIBDIR = '/usr/i686-w64-mingw32/lib'
COPYRIGHT = '/usr/share/doc/mingw-w64-common/copyright'
PACKAGES = ['mingw-w64-common', 'mingw-w64-i686-dev', 'libclang1-14', 'python3-clang-14', 'mscompress']

# The DLLs whose functions are declared, in the order that decides which one
# names a function exported by more than one of them.
DLLS = ['user32', 'kernel32', 'gdi32', 'advapi32', 'shell32', 'comdlg32', 'comctl32', 'winmm', 'version', 'winspool']
# The file name a Declare gives for a DLL whose name is not <dll>.dll.
LIB_NAMES = {'winspool': 'winspool.drv'}

# The headers read. windows.h brings most of the core API; the others hold the
# rest of what the DLLs above export.
HEADERS = ['windows.h', 'commctrl.h', 'commdlg.h', 'shellapi.h', 'shlobj.h', 'mmsystem.h', 'winver.h', 'cderr.h', 'dlgs.h']
CLANG_ARGS = ['-target', 'i686-w64-mingw32', '-isystem', INCLUDE, '-ferror-limit=0', '-w', '-std=gnu11']
LATEST = ['-D_WIN32_WINNT=0x0A00', '-DWINVER=0x0A00', '-D_WIN32_IE=0x0A00', '-DNTDDI_VERSION=0x0A000000']
# The Windows version of the time of 32-bit Visual Basic: what its headers
# declare goes first when the files are filled.
CLASSIC = ['-D_WIN32_WINNT=0x0400', '-DWINVER=0x0400', '-D_WIN32_IE=0x0400']

# The files hold exactly the number of records that the toolbox reads.
COUNTS = {'api': 1519, 'const': 6278, 'types': 412}

# The header families in the order of what programmers of the language
# call most; the records go to them in this order. A family is its header
# and the headers listed with it: winbase.h has handed most of kernel32 to
# API-set headers that it includes, windef.h and minwindef.h hold the basic
# definitions beside winnt.h, and cderr.h and dlgs.h the common dialogs'
# error codes and control numbers.
FAMILIES = [
    ('winuser', ['winuser.h']),
    ('winbase', ['winbase.h', 'minwinbase.h', 'bemapiset.h', 'debugapi.h', 'errhandlingapi.h', 'fibersapi.h',
                 'fileapi.h', 'handleapi.h', 'heapapi.h', 'ioapiset.h', 'interlockedapi.h', 'jobapi.h',
                 'libloaderapi.h', 'memoryapi.h', 'namedpipeapi.h', 'namespaceapi.h', 'processenv.h',
                 'processthreadsapi.h', 'processtopologyapi.h', 'profileapi.h', 'realtimeapiset.h',
                 'synchapi.h', 'sysinfoapi.h', 'systemtopologyapi.h', 'threadpoolapiset.h',
                 'threadpoollegacyapiset.h', 'utilapiset.h', 'wow64apiset.h', 'timezoneapi.h']),
    ('wingdi', ['wingdi.h']),
    ('winreg', ['winreg.h']),
    ('winnt', ['winnt.h', 'windef.h', 'minwindef.h']),
    ('shellapi', ['shellapi.h']),
    ('shlobj', ['shlobj.h', 'shtypes.h']),
    ('commctrl', ['commctrl.h', 'prsht.h']),
    ('commdlg', ['commdlg.h', 'cderr.h', 'dlgs.h']),
    ('mmsystem', ['mmsystem.h', 'timeapi.h']),
    ('winspool', ['winspool.h']),
    ('winver', ['winver.h']),
]
# The hand-written list of the names programmers use most (used.txt): what it
# names goes into the files before anything else.
USED = os.path.join(HERE, 'used.txt')

FAMILY_OF = {h: i for i, (_, hs) in enumerate(FAMILIES) for h in hs}
REST = len(FAMILIES)


def family_rank(header):
    return FAMILY_OF.get(header, REST)


def family_name(header):
    rank = family_rank(header)
    return FAMILIES[rank][0] if rank < REST else 'the rest'

# Headers of the C run-time library: their macros are not Windows constants.
CRT_HEADERS = {
    'assert.h', 'crtdefs.h', 'ctype.h', 'errno.h', 'excpt.h', 'float.h', 'limits.h', 'locale.h', 'malloc.h',
    'math.h', 'mm_malloc.h', 'process.h', 'search.h', 'stdarg.h', 'stddef.h', 'stdint.h', 'stdio.h', 'stdlib.h',
    'string.h', 'swprintf.inl', 'time.h', 'vadefs.h', 'wchar.h', 'sys/types.h', 'sys/stat.h', 'io.h', 'fcntl.h',
    'conio.h', 'direct.h', 'memory.h', 'setjmp.h', 'signal.h', 'share.h', 'stdbool.h', 'tchar.h', 'inttypes.h',
}

# Words of the language that cannot name a parameter, a field or a constant.
RESERVED = {w.upper() for w in '''
    Access AddressOf Alias And Any Append As Base Binary Boolean ByRef Byte ByVal Call Case CBool CByte CCur
    CDate CDbl CDec CInt CLng Close CSng CStr CVar CVErr Compare Const Currency Date Debug Decimal Declare
    DefBool DefByte DefCur DefDate DefDbl DefDec DefInt DefLng DefObj DefSng DefStr DefVar Dim Do Double
    Each Else ElseIf Empty End Enum Eqv Erase Error Event Exit Explicit False Fix For Friend Function Get
    Global GoSub GoTo If Imp Implements In Input Int Integer Is Len Let Lib Like Line Lock Long Loop LSet Me
    Mid Mod Module Name New Next Not Nothing Null Object On Open Option Optional Or Output ParamArray
    Preserve Print Private Property Public Put RaiseEvent Random Read ReDim Rem Reset Resume Return RSet
    Seek Select Set Shared Single Spc Static Step Stop String Sub Tab Then Time To True Type TypeOf Unlock
    Until Variant Wend While Width With WithEvents Write Xor
'''.split()}

IDENT = re.compile(r'^[A-Za-z][A-Za-z0-9_]*$')


def package_versions():
    out = []
    for p in PACKAGES:
        v = subprocess.run(['dpkg-query', '-W', '-f=${Version}', p], capture_output=True, text=True).stdout
        out.append((p, v or 'not installed'))
    return out


def lgpl_headers():
    """The header files that the package's copyright file puts under a
    licence other than public domain; nothing is taken from them."""
    patterns = []
    files = []
    for line in open(COPYRIGHT, encoding='utf-8'):
        if line.startswith('Files:'):
            files = line[6:].split()
        elif line.startswith(' ') and files and not line.strip().startswith('.') and ':' not in line:
            files += line.split()
        elif line.startswith('License:'):
            lic = line[8:].strip()
            if not lic.startswith(('public-domain', 'ZPL')):
                for f in files:
                    if f.startswith('mingw-w64-headers/include/'):
                        name = f[len('mingw-w64-headers/include/'):]
                        patterns.append(name)
                        if name.endswith('.idl'):
                            patterns.append(name[:-4] + '.h')
            files = []
        elif not line.strip():
            files = []
    return sorted(set(patterns))


class Sources:
    def __init__(self):
        self.lgpl = lgpl_headers()
        self.cache = {}

    def allowed(self, filename):
        if filename is None:
            return False
        if filename in self.cache:
            return self.cache[filename]
        ok = filename.startswith(INCLUDE + '/')
        if ok:
            rel = filename[len(INCLUDE) + 1:]
            ok = not any(fnmatch.fnmatch(rel, p) or fnmatch.fnmatch(os.path.basename(rel), p) for p in self.lgpl)
        self.cache[filename] = ok
        return ok

    def windows_header(self, filename):
        if not self.allowed(filename):
            return False
        rel = filename[len(INCLUDE) + 1:]
        return rel not in CRT_HEADERS and not rel.startswith(('_', 'sec_api/', 'psdk_inc/', 'sdks/', 'intrin'))


def exports():
    """stdcall exports of the core DLLs: name -> (dll, stack bytes)."""
    found = {}
    for dll in DLLS:
        data = open(os.path.join(LIBDIR, 'lib%s.a' % dll), 'rb').read()
        assert data[:8] == b'!<arch>\n'
        size = int(data[56:66])
        body = data[68:68 + size]
        count = struct.unpack('>I', body[:4])[0]
        symbols = body[4 + 4 * count:].split(b'\0')[:count]
        imports = {s for s in symbols if s.startswith(b'__imp_')}
        for sym in symbols:
            m = re.match(rb'^_([A-Za-z][A-Za-z0-9_]*)@(\d+)$', sym)
            if m:
                name = m.group(1).decode()
                # A symbol without an import entry is a helper linked into
                # the program (RtlSecureZeroMemory), not an export of the DLL.
                if b'__imp_' + sym not in imports:
                    leave('Declare', 'not an import entry of its DLL (a helper of the import library)')
                    continue
                if name not in found:
                    found[name] = (dll, int(m.group(2)))
    return found


# ---- libclang --------------------------------------------------------------

lib = ci.conf.lib
for fn, res, args in [
    ('clang_Cursor_Evaluate', ctypes.c_void_p, [ci.Cursor]),
    ('clang_EvalResult_getKind', ctypes.c_int, [ctypes.c_void_p]),
    ('clang_EvalResult_getAsLongLong', ctypes.c_longlong, [ctypes.c_void_p]),
    ('clang_EvalResult_isUnsignedInt', ctypes.c_uint, [ctypes.c_void_p]),
    ('clang_EvalResult_getAsUnsigned', ctypes.c_ulonglong, [ctypes.c_void_p]),
    ('clang_EvalResult_getAsStr', ctypes.c_char_p, [ctypes.c_void_p]),
    ('clang_EvalResult_dispose', None, [ctypes.c_void_p]),
    ('clang_Cursor_isMacroFunctionLike', ctypes.c_uint, [ci.Cursor]),
]:
    f = getattr(lib, fn)
    f.restype = res
    f.argtypes = args

EVAL_INT, EVAL_FLOAT, EVAL_STR = 1, 2, 4


def evaluate(cursor):
    r = lib.clang_Cursor_Evaluate(cursor)
    if not r:
        return None
    try:
        kind = lib.clang_EvalResult_getKind(r)
        if kind == EVAL_INT:
            if lib.clang_EvalResult_isUnsignedInt(r):
                return lib.clang_EvalResult_getAsUnsigned(r)
            return lib.clang_EvalResult_getAsLongLong(r)
        if kind == EVAL_STR:
            return lib.clang_EvalResult_getAsStr(r).decode('latin-1')
        return None
    finally:
        lib.clang_EvalResult_dispose(r)


def resource_dir():
    dirs = sorted(glob.glob('/usr/lib/llvm-14/lib/clang/*/include'))
    return os.path.dirname(dirs[-1])


def parse(text, version=LATEST):
    index = ci.Index.create()
    args = CLANG_ARGS + version + ['-resource-dir', resource_dir()]
    tu = index.parse('zandle_reference.c', args=args, unsaved_files=[('zandle_reference.c', text)],
                     options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)
    fatal = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Fatal]
    if fatal:
        sys.exit('generate: %s' % fatal[0])
    return tu


def file_of(cursor):
    f = cursor.location.file
    return f.name if f else None


# ---- rules and what they left out ----------------------------------------

left_out = collections.Counter()


def leave(kind, reason):
    left_out[(kind, reason)] += 1
    return None


def vb_name(name, taken):
    """A name the language accepts, unique within `taken` (upper-cased)."""
    name = name.lstrip('_')
    if not name or not IDENT.match(name):
        name = 'p'
    if name.upper() in RESERVED:
        name += '_'
    base, n = name, 1
    while name.upper() in taken:
        n += 1
        name = '%s%d' % (base, n)
    taken.add(name.upper())
    return name


# ---- types ----------------------------------------------------------------

K = ci.TypeKind
INT_KINDS = {K.CHAR_S, K.CHAR_U, K.SCHAR, K.UCHAR, K.SHORT, K.USHORT, K.INT, K.UINT, K.LONG, K.ULONG,
             K.LONGLONG, K.ULONGLONG, K.BOOL, K.WCHAR, K.CHAR16, K.CHAR32}
CHAR_KINDS = {K.CHAR_S, K.CHAR_U, K.SCHAR}


def strip(t):
    """The canonical type without qualifiers or elaboration."""
    return t.get_canonical()


def typedef_names(t):
    names = []
    while t.kind in (K.TYPEDEF, K.ELABORATED):
        if t.kind == K.ELABORATED:
            t = t.get_named_type()
            continue
        names.append(t.get_typedef_name() or t.spelling)
        t = t.get_declaration().underlying_typedef_type
    return names


def is_handle(t):
    c = strip(t)
    if c.kind != K.POINTER:
        return False
    p = strip(c.get_pointee())
    if p.kind == K.RECORD and p.get_declaration().spelling.endswith('__'):
        return True
    for name in typedef_names(t):
        name = name.split()[-1]
        if re.match(r'^H[A-Z0-9_]*$', name) and name not in ('HRESULT',):
            return True
    return False


def record_key(t):
    decl = strip(t).get_declaration()
    return decl.get_usr() or decl.hash


class Types:
    """Chooses the name of every structure and writes Type blocks."""

    def __init__(self, tu, sources):
        self.sources = sources
        self.names = collections.defaultdict(list)  # record key -> typedef names
        self.decl = {}
        for c in tu.cursor.get_children():
            if c.kind != ci.CursorKind.TYPEDEF_DECL or not sources.windows_header(file_of(c)):
                continue
            u = c.underlying_typedef_type
            if strip(u).kind != K.RECORD:
                continue
            d = strip(u).get_declaration()
            if d.kind != ci.CursorKind.STRUCT_DECL or not d.is_definition():
                continue
            key = record_key(u)
            if c.spelling not in self.names[key]:
                self.names[key].append(c.spelling)
            self.decl[key] = d
        self.chosen = {}
        all_names = {n for ns in self.names.values() for n in ns}
        taken = set()
        for key, ns in sorted(self.names.items(), key=lambda kv: kv[1]):
            plain = [n for n in ns if n.endswith('A') and n[:-1] in ns]
            name = plain[0][:-1] if plain else ns[0]
            if name.endswith('W') and name[:-1] + 'A' in all_names:
                continue
            if name.endswith('A') and name[:-1] + 'W' in all_names and name[:-1] not in all_names:
                name = name[:-1]
            if len(name) > 50 or name.upper() in RESERVED or not IDENT.match(name):
                leave('Type', 'a name the list cannot hold')
                continue
            if name.upper() in taken:
                leave('Type', 'a name that differs from another only in case')
                continue
            taken.add(name.upper())
            self.chosen[key] = name
        # A structure whose current form cannot be written is written in its
        # older form under its usual name (OPENFILENAME from OPENFILENAME_NT4).
        self.older = {}
        by_name = {n: k for k, ns in self.names.items() for n in ns}
        for key, name in self.chosen.items():
            for old in (name + '_NT4', name + '_NT4A'):
                if old in by_name and by_name[old] != key:
                    self.older[key] = by_name[old]
                    break
        self.notes = {}
        self.blocks = {}
        self.layout = {}

    def name_of(self, t):
        """The Type name of a structure that is written, or None."""
        key = record_key(t)
        if key in self.chosen and self.block(key) is not None:
            return self.chosen[key]
        return None

    def block(self, key):
        if key in self.blocks:
            return self.blocks[key]
        self.blocks[key] = None  # a structure that contains itself is left out
        result = self.build(key)
        if result is None and key in self.older:
            result = self.build(key, self.older[key])
            if result is not None:
                self.notes[key] = ['older form']
        self.blocks[key] = result
        return result

    def serves_as_older_form(self, key):
        return any(old == key and self.blocks.get(k) is not None and 'older form' in self.notes.get(k, [])
                   for k, old in self.older.items())

    def vb_field(self, t):
        """(type text, array count or None, size, alignment) or a reason."""
        c = strip(t)
        if c.kind == K.CONSTANTARRAY:
            e = strip(c.element_type)
            n = c.element_count
            while e.kind == K.CONSTANTARRAY:  # flattened: same bytes, one index
                n *= e.element_count
                e = strip(e.element_type)
            if n == 0:
                return 'an array of no elements'
            if e.kind in CHAR_KINDS:
                return ('String * %d' % n, None, n, 1)
            inner = self.vb_field(e)
            if isinstance(inner, str):
                return inner
            if inner[1] is not None:
                return 'an array of arrays'
            return (inner[0], n, inner[2] * n, inner[3])
        if c.kind in INT_KINDS or c.kind == K.ENUM:
            size = c.get_size()
            if size == 1:
                return ('Byte', None, 1, 1)
            if size == 2:
                return ('Integer', None, 2, 2)
            if size == 4:
                return ('Long', None, 4, 4)
            return 'a 64-bit field'
        if c.kind == K.FLOAT:
            return ('Single', None, 4, 4)
        if c.kind == K.DOUBLE:
            return ('Double', None, 8, 4)
        if c.kind == K.POINTER:
            p = strip(c.get_pointee())
            if p.kind in CHAR_KINDS:
                return ('String', None, 4, 4)
            return ('Long', None, 4, 4)
        if c.kind == K.RECORD:
            d = c.get_declaration()
            if d.kind == ci.CursorKind.UNION_DECL:
                return 'a union'
            if not d.spelling or d.is_anonymous():
                return 'an unnamed structure inside'
            name = self.name_of(c)
            if name is None:
                return 'a structure that is not written'
            return (name, None) + self.layout[record_key(c)]
        return 'a field of another kind'

    def build(self, key, source=None):
        d = self.decl[source or key]
        name = self.chosen[key]
        rtype = d.type
        fields = list(rtype.get_fields())
        if not fields:
            return leave('Type', 'no fields')
        lines = ['Type ' + name]
        taken = set()
        offset = 0
        align = 1
        for f in fields:
            if f.is_bitfield():
                return leave('Type', 'a bit field')
            if not f.spelling:
                return leave('Type', 'a union' if strip(f.type).get_declaration().kind == ci.CursorKind.UNION_DECL
                             else 'an unnamed structure inside')
            vb = self.vb_field(f.type)
            if isinstance(vb, str):
                return leave('Type', vb)
            text, count, size, falign = vb
            offset = (offset + falign - 1) // falign * falign
            if offset * 8 != rtype.get_offset(f.spelling):
                return leave('Type', 'a layout other than 4-byte packing')
            offset += size
            align = max(align, falign)
            fname = vb_name(f.spelling, taken)
            if count is None:
                lines.append('    %s As %s' % (fname, text))
            else:
                lines.append('    %s(0 To %d) As %s' % (fname, count - 1, text))
        offset = (offset + align - 1) // align * align
        if offset != rtype.get_size():
            return leave('Type', 'a layout other than 4-byte packing')
        if len(fields) == 1 and fields[0].spelling == 'lpVtbl':
            return leave('Type', 'an object interface')
        lines.append('End Type')
        # Members are indented by four blanks, or by two or one where four would make
        # the text too long for its field.
        for indent in ('    ', '  ', ' '):
            text = '\r\n'.join(line.replace('    ', indent, 1) for line in lines)
            if len(text) <= 512:
                if indent != '    ':
                    left_out[('Type', 'written with members indented by fewer than four blanks (kept)')] += 1
                self.layout[key] = (offset, align)
                return text
        return leave('Type', 'a text over 512 characters')


# ---- declarations -----------------------------------------------------------

def declare(fn, name, dll, stack, types):
    """The Declare text of one function, or None with the reason counted."""
    result = strip(fn.result_type)
    if result.kind == K.VOID:
        kind, tail = 'Sub', ''
    elif result.kind in INT_KINDS or result.kind == K.ENUM:
        size = result.get_size()
        if size > 4:
            return leave('Declare', 'a 64-bit result')
        tail = ' As ' + {1: 'Byte', 2: 'Integer', 4: 'Long'}[size]
        kind = 'Function'
    elif result.kind == K.POINTER:
        kind, tail = 'Function', ' As Long'
    elif result.kind == K.FLOAT:
        kind, tail = 'Function', ' As Single'
    elif result.kind == K.DOUBLE:
        kind, tail = 'Function', ' As Double'
    else:
        return leave('Declare', 'a structure result')
    if fn.type.kind == K.FUNCTIONPROTO and fn.type.is_function_variadic():
        return leave('Declare', 'variable arguments')
    params = []
    taken = {name.upper()}
    total = 0
    notes = []
    for i, p in enumerate(fn.get_arguments()):
        pname = vb_name(p.spelling or 'p%d' % (i + 1), taken)
        t = p.type
        c = strip(t)
        if c.kind in INT_KINDS or c.kind == K.ENUM:
            size = c.get_size()
            if size > 4:
                return leave('Declare', 'a 64-bit parameter')
            params.append('ByVal %s As %s' % (pname, {1: 'Byte', 2: 'Integer', 4: 'Long'}[size]))
            total += 4
        elif c.kind == K.FLOAT:
            params.append('ByVal %s As Single' % pname)
            total += 4
        elif c.kind == K.DOUBLE:
            params.append('ByVal %s As Double' % pname)
            total += 8
        elif c.kind == K.POINTER:
            total += 4
            pointee = strip(c.get_pointee())
            if is_handle(t) or pointee.kind in (K.FUNCTIONPROTO, K.FUNCTIONNOPROTO):
                params.append('ByVal %s As Long' % pname)
            elif 'RESERVED' in pname.upper():
                # A reserved pointer must be NULL: ByVal As Long passes it as 0.
                params.append('ByVal %s As Long' % pname)
                notes.append('reserved')
            elif pointee.kind in CHAR_KINDS:
                params.append('ByVal %s As String' % pname)
            elif pointee.kind in (K.WCHAR, K.USHORT) and any('WSTR' in n for n in typedef_names(t)):
                return leave('Declare', 'wide text')
            elif pointee.kind == K.VOID:
                params.append('%s As Any' % pname)
            elif pointee.kind in INT_KINDS or pointee.kind == K.ENUM:
                size = pointee.get_size()
                if size == 4:
                    params.append('%s As Long' % pname)
                elif size == 2:
                    params.append('%s As Integer' % pname)
                else:
                    params.append('%s As Any' % pname)
            elif pointee.kind == K.FLOAT:
                params.append('%s As Single' % pname)
            elif pointee.kind == K.DOUBLE:
                params.append('%s As Double' % pname)
            elif pointee.kind == K.POINTER:
                params.append('%s As Long' % pname)
            elif pointee.kind == K.RECORD:
                tname = types.name_of(pointee)
                params.append('%s As %s' % (pname, tname or 'Any'))
            else:
                params.append('%s As Any' % pname)
        elif c.kind == K.RECORD:
            fields = list(c.get_fields())
            if not fields or any(strip(f.type).kind not in INT_KINDS or strip(f.type).get_size() != 4
                                 or f.is_bitfield() for f in fields) or c.get_size() != 4 * len(fields):
                return leave('Declare', 'a structure passed by value')
            taken.discard(pname.upper())
            for f in fields:
                fname = vb_name(pname + f.spelling[:1].upper() + f.spelling[1:], taken)
                params.append('ByVal %s As Long' % fname)
            total += c.get_size()
        else:
            return leave('Declare', 'a parameter of another kind')
    if total != stack:
        return leave('Declare', 'parameter sizes that differ from the stack byte count')
    alias = '' if name == fn.spelling else ' Alias "%s"' % fn.spelling
    lib_name = LIB_NAMES.get(dll, dll)
    return ('Declare %s %s Lib "%s"%s (%s)%s' % (kind, name, lib_name, alias, ', '.join(params), tail), notes)


# ---- constants -------------------------------------------------------------

def constant_text(name, value, hexstyle):
    if isinstance(value, str):
        if any(ord(ch) < 32 or ord(ch) > 126 for ch in value) or '"' in value:
            return leave('Const', 'text with characters a string cannot hold')
        return 'Const %s = "%s"' % (name, value)
    if value < -2 ** 31 or value > 2 ** 32 - 1:
        return leave('Const', 'a 64-bit value')
    if value > 2 ** 31 - 1 or value == -2 ** 31 or hexstyle:
        return 'Const %s = &H%X&' % (name, value & 0xFFFFFFFF)
    return 'Const %s = %d' % (name, value)


# ---- files ----------------------------------------------------------------

def encode(text, width):
    data = text.encode('cp1252')
    assert len(data) <= width, text
    return data + b' ' * (width - len(data))


# Upper case in Windows-1252, as the list search folds what it compares: the
# ASCII letters, the accented ones and the four pairs of the 0x80 row; ß, µ
# and ÿ's partner Ÿ stay as they are.
ANSI_UPPER = bytes(
    c - 32 if 0x61 <= c <= 0x7A or (0xE0 <= c <= 0xFE and c != 0xF7)
    else {0x9A: 0x8A, 0x9C: 0x8C, 0x9E: 0x8E, 0xFF: 0x9F}.get(c, c)
    for c in range(256))


def sort_key(name):
    """The list order: the upper-cased Windows-1252 codes, as the search
    compares them, then the codes as written."""
    data = name.encode('cp1252')
    return (data.translate(ANSI_UPPER), data)


def write_file(entries, name_width, text_width, path, workdir):
    out = bytearray()
    for name, text in sorted(entries, key=lambda e: sort_key(e[0])):
        out += encode(name, name_width) + encode(text, text_width)
    plain = os.path.join(workdir, os.path.basename(path)[:-1])
    with open(plain, 'wb') as f:
        f.write(out)
    subprocess.run(['mscompress', plain], check=True)
    shutil.copyfile(plain + '_', path)


class UseList:
    """The names and prefixes of used.txt, compared without regard to case.
    A name stands for its ANSI form too (MessageBox for MessageBoxA)."""

    def __init__(self, path):
        self.names = set()
        self.prefixes = []
        for line in open(path, encoding='utf-8'):
            word = line.split('#', 1)[0].strip().upper()
            if not word:
                continue
            if word.endswith('*'):
                self.prefixes.append(word[:-1])
            else:
                self.names.add(word)
        self.matched = set()

    def names_entry(self, name):
        n = name.upper()
        found = {key for key in (n, n[:-1] if n.endswith('A') else None) if key in self.names}
        found |= {prefix + '*' for prefix in self.prefixes if n.startswith(prefix)}
        self.matched |= found
        return bool(found)

    def unmatched(self):
        return sorted((self.names | {p + '*' for p in self.prefixes}) - self.matched)


def select(api, consts, structs, headers, used):
    """The entries the files hold. First every entry the use list names, then
    the others; each of the two in the order of the header families
    (FAMILIES), every entry of one family before any of a later one, within
    a family first what the headers declared for Windows NT 4.0 and then
    what they declare now, each in list order; the rest of the headers come
    last. The declarations go first; the structures they name are always
    kept, and no constant takes the name of a declaration or a structure.
    (A structure may share its name with a declaration: the language keeps
    type names apart, and TrackMouseEvent takes a TRACKMOUSEEVENT.)"""
    tu = parse(headers, CLASSIC)
    classic = {c.spelling for c in tu.cursor.get_children()
               if c.kind in (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.TYPEDEF_DECL, ci.CursorKind.MACRO_DEFINITION)}
    named = {(kind, e[0]) for kind, entries in (('Declare', api), ('Const', consts), ('Type', structs))
             for e in entries if used.names_entry(e[0])}

    def rank(entry):
        name, _, header, _ = entry
        return (not used.names_entry(name), family_rank(header), name not in classic, sort_key(name))

    def cut(kind, entries, count):
        entries = sorted(entries, key=rank)
        if len(entries) < count:
            sys.exit('generate: only %d %s entries' % (len(entries), kind))
        left_out[(kind, 'not among the %d records the toolbox reads' % count)] += len(entries) - count
        if any((kind, e[0]) in named for e in entries[count:]):
            sys.exit('generate: the use list names more %s entries than the file holds' % kind)
        return entries[:count]

    def not_taken(kind, entries, taken, by):
        kept = [e for e in entries if e[0].upper() not in taken]
        if len(kept) != len(entries):
            left_out[(kind, 'the name of a written %s' % by)] += len(entries) - len(kept)
        return kept

    api = cut('Declare', api, COUNTS['api'])
    declared = {e[0].upper() for e in api}
    by_name = {e[0].upper(): e for e in structs}

    def closure(texts):
        found = {}
        todo = list(texts)
        while todo:
            for word in re.findall(r' As (\w+)', todo.pop()):
                e = by_name.get(word.upper())
                if e and e[0] not in found:
                    found[e[0]] = e
                    todo.append(e[1])
        return found

    # A structure goes in together with every structure it holds.
    chosen = closure(e[1] for e in api)
    if len(chosen) > COUNTS['types']:
        sys.exit('generate: the declarations name %d structures' % len(chosen))
    left_out[('Type', 'named by a declaration (kept first)')] = len(chosen)
    for e in sorted(structs, key=rank):
        if len(chosen) == COUNTS['types']:
            break
        if e[0] in chosen:
            continue
        group = closure([e[1]])
        group[e[0]] = e
        group = {k: v for k, v in group.items() if k not in chosen}
        if len(chosen) + len(group) <= COUNTS['types']:
            chosen.update(group)
    if len(chosen) < COUNTS['types']:
        sys.exit('generate: only %d structures' % len(chosen))
    if any(('Type', e[0]) in named and e[0] not in chosen for e in structs):
        sys.exit('generate: the use list names more structures than the file holds')
    left_out[('Type', 'not among the %d records the toolbox reads' % COUNTS['types'])] = len(structs) - len(chosen)
    structs = list(chosen.values())
    consts = not_taken('Const', consts, declared, 'declaration')
    consts = not_taken('Const', consts, {e[0].upper() for e in structs}, 'structure')
    consts = cut('Const', consts, COUNTS['const'])
    for e in api:
        n = e[3].count('reserved')
        if n:
            left_out[('Declare', 'a reserved pointer passed ByVal As Long, so 0 passes NULL (kept)')] += n
    for e in structs:
        if 'older form' in e[3]:
            left_out[('Type', 'written in its older form under its usual name (kept)')] += 1
    for kind, entries in (('Declare', api), ('Const', consts), ('Type', structs)):
        left_out[(kind, 'named by the use list (kept first)')] = sum((kind, e[0]) in named for e in entries)
    return api, consts, structs


def family_counts(entries, written):
    """Per header family: (family, written, available)."""
    available = collections.Counter(family_rank(e[2]) for e in entries)
    kept = collections.Counter(family_rank(e[2]) for e in written)
    return [(FAMILIES[r][0] if r < REST else 'the rest', kept[r], available[r]) for r in range(REST + 1)]


def main():
    out = HERE
    if len(sys.argv) == 3 and sys.argv[1] == '--out':
        out = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit('usage: generate [--out FOLDER]')
    sources = Sources()
    headers = ''.join('#include <%s>\n' % h for h in HEADERS)
    tu = parse(headers)

    # Declarations.
    found = exports()
    functions = {}
    for c in tu.cursor.get_children():
        if c.kind == ci.CursorKind.FUNCTION_DECL and c.spelling in found and sources.allowed(file_of(c)):
            functions.setdefault(c.spelling, c)
    types = Types(tu, sources)
    api = []
    taken = set()
    for export in sorted(found, key=lambda n: (found[n][0], n)):
        dll, stack = found[export]
        if export.endswith('W') and export[:-1] + 'A' in found:
            continue  # the ANSI form is declared
        if export not in functions:
            leave('Declare', 'not declared in a public-domain header')
            continue
        name = export
        if export.endswith('A') and export[:-1] + 'W' in found and export[:-1] not in found:
            name = export[:-1]
        if len(name) > 35:
            leave('Declare', 'a name over 35 characters')
            continue
        if name.upper() in RESERVED:
            leave('Declare', 'a reserved word as its name')
            continue
        made = declare(functions[export], name, dll, stack, types)
        if made is None:
            continue
        text, notes = made
        if len(text) > 493:
            leave('Declare', 'a text over 493 characters')
            continue
        if name.upper() in taken:
            leave('Declare', 'a name already declared')
            continue
        taken.add(name.upper())
        api.append((name, text, os.path.basename(file_of(functions[export])), notes))

    # Structures.
    structs = []
    for key in sorted(types.chosen, key=lambda k: types.chosen[k]):
        text = types.block(key)
    for key in sorted(types.chosen, key=lambda k: types.chosen[k]):
        text = types.block(key)
        name = types.chosen[key]
        if types.serves_as_older_form(key):
            leave('Type', 'the older form of another, written under that name')
            continue
        if text is not None:
            structs.append((name, text, os.path.basename(file_of(types.decl[key])), types.notes.get(key, [])))

    # Constants: every object-like macro of a Windows header, evaluated by the
    # compiler in a translation unit of its own.
    macros = {}
    macro_header = {}
    for c in tu.cursor.get_children():
        if c.kind != ci.CursorKind.MACRO_DEFINITION or not sources.windows_header(file_of(c)):
            continue
        if lib.clang_Cursor_isMacroFunctionLike(c) or not IDENT.match(c.spelling):
            continue
        tokens = [t.spelling for t in c.get_tokens()][1:]
        # A body with braces, a semicolon or unbalanced brackets is code, and
        # would spill into the probes that follow it.
        depth = 0
        for t in tokens:
            depth += (t in '([') - (t in ')]')
            if depth < 0 or t in ('{', '}', ';'):
                break
        else:
            if tokens and depth == 0:
                macros[c.spelling] = tokens
                macro_header[c.spelling] = os.path.basename(file_of(c))
    hexstyle = {}

    def is_hex(name, depth=0):
        if name in hexstyle:
            return hexstyle[name]
        hexstyle[name] = False
        result = False
        for t in macros.get(name, []):
            if re.match(r'^0[xX]', t) or (depth < 20 and t in macros and is_hex(t, depth + 1)):
                result = True
                break
        hexstyle[name] = result
        return result

    names = sorted(macros)
    probe = headers + ''.join('static const __auto_type zc_%s = (%s);\n' % (n, n) for n in names)
    tu2 = parse(probe)
    kinds = {}
    for c in tu2.cursor.get_children():
        if c.kind == ci.CursorKind.VAR_DECL and c.spelling.startswith('zc_') and file_of(c) == 'zandle_reference.c':
            kinds[c.spelling[3:]] = c
    second = []
    values = {}
    for n in names:
        c = kinds.get(n)
        if c is None:
            continue
        t = strip(c.type)
        if t.kind in INT_KINDS or t.kind == K.ENUM:
            if t.get_size() > 4:
                leave('Const', 'a 64-bit value')
                continue
            v = evaluate(c)
            if v is not None:
                values[n] = v
        elif t.kind == K.POINTER:
            second.append(n)
    probe = headers + ''.join('static const unsigned long zi_%s = (unsigned long)(ULONG_PTR)(%s);\n'
                              'static const char zs_%s[] = %s;\n' % (n, n, n, n) for n in second)
    tu3 = parse(probe)
    for c in tu3.cursor.get_children():
        if c.kind != ci.CursorKind.VAR_DECL or file_of(c) != 'zandle_reference.c':
            continue
        n = c.spelling[3:]
        if c.spelling.startswith('zi_'):
            v = evaluate(c)
            if v is not None:
                values[n] = v
        elif c.spelling.startswith('zs_') and n not in values:
            inits = [k for k in c.get_children() if k.kind == ci.CursorKind.STRING_LITERAL]
            if inits and strip(c.type).element_type.kind in CHAR_KINDS:
                v = evaluate(inits[0])
                if isinstance(v, str):
                    values[n] = v
    consts = []
    taken = set()
    for n in names:
        if n not in values:
            continue
        if n.upper() in RESERVED:
            leave('Const', 'a reserved word as its name')
            continue
        if len(n) > 50:
            leave('Const', 'a name over 50 characters')
            continue
        if n.upper() in taken:
            leave('Const', 'a name that differs from another only in case')
            continue
        text = constant_text(n, values[n], is_hex(n))
        if text is None:
            continue
        if len(text) > 250:
            leave('Const', 'a text over 250 characters')
            continue
        taken.add(n.upper())
        consts.append((n, text, macro_header[n], []))

    pools = {'32bitapi.00_': api, '32bitconst.00_': consts, '32bittypes.00_': structs}
    used = UseList(USED)
    api, consts, structs = select(api, consts, structs, headers, used)
    written = {'32bitapi.00_': api, '32bitconst.00_': consts, '32bittypes.00_': structs}

    with tempfile.TemporaryDirectory() as work:
        write_file([e[:2] for e in api], 35, 493, os.path.join(out, '32bitapi.00_'), work)
        write_file([e[:2] for e in consts], 50, 250, os.path.join(out, '32bitconst.00_'), work)
        write_file([e[:2] for e in structs], 50, 512, os.path.join(out, '32bittypes.00_'), work)

    with open(os.path.join(out, 'generated.txt'), 'w', encoding='utf-8') as f:
        f.write('What the last run of generate read and wrote.\n\nPackages:\n')
        for p, v in package_versions():
            f.write('  %s %s\n' % (p, v))
        f.write('\nRecords written:\n  32bitapi.00_ %d\n  32bitconst.00_ %d\n  32bittypes.00_ %d\n'
                % (len(api), len(consts), len(structs)))
        f.write('\nRecords per header family (written of those that could be):\n')
        for file in written:
            f.write('  %s\n' % file)
            for fam, kept, available in family_counts(pools[file], written[file]):
                f.write('    %-9s %5d of %5d\n' % (fam, kept, available))
        f.write('\nRules applied (entries left out, or kept and changed as said):\n')
        for (kind, reason), n in sorted(left_out.items()):
            f.write('  %s: %s: %d\n' % (kind, reason, n))
        f.write('\nNames of used.txt that name no entry that can be written:\n')
        for n in used.unmatched() or ['(none)']:
            f.write('  %s\n' % n)
        f.write('\nHeaders not read (their licence is not public domain):\n')
        for p in sources.lgpl:
            f.write('  %s\n' % p)
    print('generate: %d declarations, %d constants, %d structures' % (len(api), len(consts), len(structs)))


if __name__ == '__main__':
    main()
