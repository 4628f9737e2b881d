/*
 * Translates between the attribute names stored in Windows Media files and the names shown for
 * them. One table serves both directions and is searched from its top, so the order of its rows
 * matters where a shown name occurs twice. Names that the table lacks pass through unchanged,
 * which lets attributes of other programs be shown and found again. Results are copies that the
 * caller owns.
 */
#include "plugins/input/wma/wm_attribute_names.h"

#include "common/core/text.h"

namespace {

// Each row has the shown name first and the stored name second. "Track" stands in two rows, so
// reading and changing it concern both "WM/Track" and "WM/TrackNumber". The shown names are search
// keys too: a changed spelling here also changes which names attributes_shown_as finds.
constexpr std::pair<std::wstring_view, std::wstring_view> wm_attribute_names[] = {
    {L"Title", L"Title"},
    {L"Artist", L"Author"},
    {L"Comment", L"Description"},
    {L"Rating", L"Rating"},
    {L"Copyright", L"Copyright"},
    {L"Album", L"WM/AlbumTitle"},
    {L"Track", L"WM/Track"},
    {L"Promotion URL", L"WM/PromotionURL"},
    {L"Album Cover URL", L"WM/AlbumCoverURL"},
    {L"Genre", L"WM/Genre"},
    {L"GenreID", L"WM/GenreID"},
    {L"MCDI", L"WM/MCDI"},
    {L"Year", L"WM/Year"},
    {L"Composer", L"WM/Composer"},
    {L"Lyrics", L"WM/Lyrics"},
    {L"Track", L"WM/TrackNumber"},
    {L"Tool Name", L"WM/ToolName"},
    {L"Tool Version", L"WM/ToolVersion"},
    {L"Is VBR", L"IsVBR"},
    {L"Album Artist", L"WM/AlbumArtist"},
    {L"Banner Image Type", L"BannerImageType"},
    {L"Banner Image Data", L"BannerImageData"},
    {L"Banner Image URL", L"BannerImageURL"},
    {L"Copyright URL", L"CopyrightURL"},
    {L"NSC Name", L"NSC_Name"},
    {L"NSC Address", L"NSC_Address"},
    {L"NSC Phone", L"NSC_Phone"},
    {L"NSC Email", L"NSC_Email"},
    {L"NSC Description", L"NSC_Description"},
    {L"Writer", L"WM/Writer"},
    {L"Conductor", L"WM/Conductor"},
    {L"Producer", L"WM/Producer"},
    {L"Director", L"WM/Director"},
    {L"Content Group Description", L"WM/ContentGroupDescription"},
    {L"Subtitle", L"WM/SubTitle"},
    {L"PartOf Set", L"WM/PartOfSet"},
    {L"Protection Type", L"WM/ProtectionType"},
    {L"Video Heigth", L"WM/VideoHeight"},
    {L"Video Width", L"WM/VideoWidth"},
    {L"Frame Rate", L"WM/VideoFrameRate"},
    {L"Media Class PrimaryID", L"WM/MediaClassPrimaryID"},
    {L"Media Class SecondaryID", L"WM/MediaClassSecondaryID"},
    {L"Period", L"WM/Period"},
    {L"Category", L"WM/Category"},
    {L"Picture", L"WM/Picture"},
    {L"Lyrics Synchronised", L"WM/Lyrics_Synchronised"},
    {L"Original Lyricist", L"WM/OriginalLyricist"},
    {L"Original Artist", L"WM/OriginalArtist"},
    {L"Original Album Title", L"WM/OriginalAlbumTitle"},
    {L"Original Release Year", L"WM/OriginalReleaseYear"},
    {L"Original FileName", L"WM/OriginalFilename"},
    {L"Publisher", L"WM/Publisher"},
    {L"Encoded By", L"WM/EncodedBy"},
    {L"Encoding Settings", L"WM/EncodingSettings"},
    {L"Encoding Time", L"WM/EncodingTime"},
    {L"Author URL", L"WM/AuthorURL"},
    {L"User Web URL", L"WM/UserWebURL"},
    {L"Audio File URL", L"WM/AudioFileURL"},
    {L"Audio Source URL", L"WM/AudioSourceURL"},
    {L"Language", L"WM/Language"},
    {L"Parental Rating", L"WM/ParentalRating"},
    {L"Beats/Minute", L"WM/BeatsPerMinute"},
    {L"Initial Key", L"WM/InitialKey"},
    {L"Mood", L"WM/Mood"},
    {L"Text", L"WM/Text"},
    {L"DVD ID", L"WM/DVDID"},
    {L"Content ID", L"WM/WMContentID"},
    {L"Collection ID", L"WM/WMCollectionID"},
    {L"Collection Group ID", L"WM/WMCollectionGroupID"},
    {L"Unique File Identifier", L"WM/UniqueFileIdentifier"},
    {L"Modified By", L"WM/ModifiedBy"},
    {L"Radio Station Name", L"WM/RadioStationName"},
    {L"Radio Station Owner", L"WM/RadioStationOwner"},
    {L"Playlist Delay", L"WM/PlaylistDelay"},
    {L"Codec", L"WM/Codec"},
    {L"DRM", L"WM/DRM"},
    {L"ISRC", L"WM/ISRC"},
    {L"Provider", L"WM/Provider"},
    {L"Provider Rating", L"WM/ProviderRating"},
    {L"Provider Style", L"WM/ProviderStyle"},
    {L"Content Distributor", L"WM/ContentDistributor"},
    {L"Subscription Content ID", L"WM/SubscriptionContentID"},
    {L"WMA DRC Peak Reference", L"WM/WMADRCPeakReference"},
    {L"WMA DRC Peak Target", L"WM/WMADRCPeakTarget"},
    {L"WMA DRC Average Reference", L"WM/WMADRCAverageReference"},
    {L"WMA DRC Average Target", L"WM/WMADRCAverageTarget"},
};

} // namespace

// Compares with exact case: "WM/AlbumTitle" gives "Album", while "wm/albumtitle" is returned as it
// came.
std::wstring display_name_of(std::wstring_view attribute) {
    for (auto [shown, name] : wm_attribute_names)
        if (name == attribute)
            return std::wstring(shown);
    return std::wstring(attribute);
}

// Ignores case, unlike the other direction: "track" gives "WM/Track" and "WM/TrackNumber", in the
// order of the table.
std::vector<std::wstring> attributes_shown_as(std::wstring_view display_name) {
    std::vector<std::wstring> names;
    for (auto [shown, name] : wm_attribute_names)
        if (equal_ignoring_case(shown, display_name))
            names.emplace_back(name);
    // The result is never empty, which attribute_to_add needs for its call of front.
    if (names.empty())
        names.emplace_back(display_name);
    return names;
}

std::wstring attribute_to_add(std::wstring_view display_name) {
    // "WM/Track" counts from 0, so that other programs show it one higher; they show "WM/TrackNumber" as it stands.
    if (equal_ignoring_case(display_name, L"Track"))
        return L"WM/TrackNumber";
    // For a shown name with several rows the topmost would be chosen, so a new row with a name
    // already in use belongs below the one that is to be written. "Artist" gives "Author", and a
    // name without a row gives itself.
    return attributes_shown_as(display_name).front();
}
