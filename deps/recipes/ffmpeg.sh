# Built as DLLs, so that its code is shipped once. There are no protocols: callers supply an AVIOContext.
licences=(LICENSE.md COPYING.LGPLv2.1)

fetch() { from_debian ffmpeg 5.1.9; }

build() {
    # MinGW's own exp, log, pow and cos take the x87 unit's slow way: each library calls the C runtime's instead.
    "$cc" $cflags -c compat/windows/crt_maths.c -o crt_maths.o
    # The C runtime's start-up and the import thunks at the front of the code, where the code that runs at start lies.
    "$deps_dir/lib/linker_script.py" "$triplet-ld" >layout.x
    ./configure --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch="$arch" \
        --cross-prefix="$triplet-" --cc="$cc" --pkg-config=false --extra-cflags="$cflags" \
        --extra-ldflags="-fstack-protector-strong -Wl,--no-insert-timestamp -Wl,-T,$PWD/layout.x $PWD/crt_maths.o" \
        --enable-shared --disable-static \
        --disable-{everything,autodetect,programs,doc,debug,network,avdevice,avfilter,swscale,postproc} \
        --enable-w32threads \
        --enable-demuxer={wav,w64,flac,ogg,ac3,eac3,dts,dtshd,spdif,mov,asf} \
        --enable-parser={flac,ac3,dca} \
        --enable-decoder={flac,ac3,eac3,dca,wmav1,wmav2,wmapro,wmalossless,wmavoice} \
        --enable-decoder={pcm_{u8,s16le,s24le,s32le,s64le,f32le,f64le,alaw,mulaw},adpcm_ms,adpcm_ima_wav,gsm_ms} \
        --enable-encoder={mp2,ac3,aac,wmav2} \
        --enable-muxer={asf,asf_stream}
    # Each DLL at a base of its own, so that none is relocated. The 32-bit linker spreads them from 0x61500000 up,
    # where Wine's own libraries lie, so there they start lower, below the program's libraries (cmake/vumo.cmake).
    # bcrypt, which avutil calls only for random seeds, starts a TLS library as it loads.
    local bases=--enable-auto-image-base
    [[ $arch != i686 ]] || bases+==0x4f000000
    "$deps_dir/lib/delayed_import.sh" "$triplet" bcrypt "$prefix/lib/libbcrypt_delayed.a"
    sed -i -e "s/--disable-auto-image-base/$bases/" -e 's/ -Wl,--image-base,0x[0-9a-fA-F]*//' \
        -e "s|-lbcrypt|$prefix/lib/libbcrypt_delayed.a|" ffbuild/config.mak
    make -j"$(nproc)" install-libs install-headers
    # Sections on page boundaries are mapped, not read: only the pages in use take memory.
    for library in "$prefix"/bin/*.dll; do "$triplet-objcopy" --strip-all --file-alignment 4096 "$library"; done
}
