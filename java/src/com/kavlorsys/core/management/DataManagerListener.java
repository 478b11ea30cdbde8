package com.kavlorsys.core.management;

import com.kavlorsys.core.management.models.DataType;
import com.kavlorsys.core.management.models.ErrorMessage;
import com.kavlorsys.core.management.models.Site;
import java.util.List;

/** Told on a library thread of each step of the content loads; a Site may hold a null handle. */
public interface DataManagerListener {
    void onDataManagerReadyForSite(Site site);

    void onDataManagerStartDataManagementForSite(Site site, boolean online);

    void onDataManagerCompleteAllForSite(Site site, boolean success, boolean online, List<ErrorMessage> errors);

    void onDataManagerBeginProcessingDataForSite(Site site, DataType type, boolean online);

    void onDataManagerEndProcessingDataForSite(Site site, DataType type, boolean online, boolean success, List<ErrorMessage> errors);
}
