# Built as DLLs, so that its code is shipped once. There are no protocols: callers supply an AVIOContext.
licences=(LICENSE.md COPYING.LGPLv2.1)

fetch() { from_debian ffmpeg 5.1.9; }

build() {
    ./configure --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch="$arch" \
        --cross-prefix="$triplet-" --cc="$cc" --pkg-config=false --extra-cflags="$cflags" \
        --extra-ldflags="-fstack-protector-strong -Wl,--no-insert-timestamp" --enable-shared --disable-static \
        --disable-{everything,autodetect,programs,doc,debug,network,avdevice,avfilter,swscale,postproc} \
        --enable-w32threads \
        --enable-demuxer={wav,w64,flac,ogg,ac3,eac3,dts,dtshd,spdif,mov,asf} \
        --enable-parser={flac,ac3,dca} \
        --enable-decoder={flac,ac3,eac3,dca,wmav1,wmav2,wmapro,wmalossless,wmavoice} \
        --enable-decoder={pcm_{u8,s16le,s24le,s32le,s64le,f32le,f64le,alaw,mulaw},adpcm_ms,adpcm_ima_wav,gsm_ms} \
        --enable-encoder={mp2,ac3,aac,wmav2} \
        --enable-muxer={asf,asf_stream}
    make -j"$(nproc)" install-libs install-headers
}
