package com.kavlorsys.core.site;

/** Told on a library thread when the site manager has reloaded its sites. */
public interface SiteManagerListener {
    void onSiteManagerDataChanged();
}
